#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

class QXHttpRequest;

// A course picture fetched with a plain GET: a JPEG body with status 200
// replaces the picture shown; any failure keeps the previous one and is
// logged. The view draws `source` (the decoded-and-checked JPEG as a data
// URL, empty until one has arrived).
class CourseImage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its card or screen")

    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY sourceChanged)

public:
    explicit CourseImage(QObject *parent = nullptr);
    ~CourseImage() override;

    QUrl source() const { return m_source; }
    bool isLoaded() const { return !m_source.isEmpty(); }

    // Starts the download; false (logged) when it cannot start.
    bool load(const QString &url);

signals:
    void sourceChanged();

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);

    QXHttpRequest *m_request;
    QUrl m_source;
};
