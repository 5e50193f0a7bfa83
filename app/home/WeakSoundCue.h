#pragma once

#include "QXHttpRequest.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

class appmain;

// Home's card of the learner's weak sounds: once the learner's practices
// show an error class, a small card names the worst one ("我的发音 · th 咬舌音");
// a tap opens "我的发音". Asked again each time home comes into view; with
// nothing to show, or when the server cannot be asked, there is no card.
class WeakSoundCue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the home screen")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    static inline const QString Path = QStringLiteral("/logic/user/getWeakSounds");
    static inline const QString ScreenName = QStringLiteral("WeakSounds");

    explicit WeakSoundCue(QObject *parent = nullptr);

    // "" while there is no card.
    QString text() const { return m_text; }

    // Asks the server for the learner signed in now (nothing without one).
    void refresh();
    // The card, on release: "我的发音" opens, and leads back to `backTo`.
    void open(appmain *mainWindow, const QString &backTo);

signals:
    void textChanged();

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void setText(const QString &text);

    QXHttpRequest m_request;
    QString m_text;
};
