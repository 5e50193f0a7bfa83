#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QSize>
#include <QString>

class QXHttpRequest;

// A course picture fetched with a plain GET of an http or https URL, through
// the same guard as the scene cards' pictures: a body of at most 10 MiB, a
// JPEG or PNG of at most 40 megapixels (read from its header before any pixel
// is decoded), kept encoded and decoded at the size it is drawn. A failure
// keeps the previous picture and is logged.
//
// The cards of one list share one CourseImage per URL, and a card's picture
// is fetched only once a view asks for it (request()), so a long list sends
// one request per picture shown, not one per card.
class CourseImage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its card or screen")

    Q_PROPERTY(bool loaded READ isLoaded NOTIFY sourceChanged)

public:
    explicit CourseImage(QObject *parent = nullptr);
    ~CourseImage() override;

    bool isLoaded() const { return !m_body.isEmpty(); }
    QString url() const { return m_url; }

    // Names the picture without fetching it.
    void setUrl(const QString &url);
    // Starts the download; false (logged) when it cannot start.
    bool load(const QString &url);
    // Fetches the named picture unless it has arrived or is on its way.
    Q_INVOKABLE void request();

    // The picture covering `size` (pixels), cropped around its centre; null
    // until one has arrived.
    QImage picture(const QSize &size) const;

signals:
    void sourceChanged();

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);

    QXHttpRequest *m_request;
    QString m_url;
    QByteArray m_body;
    bool m_asked = false;
    quint64 m_serial;
};
