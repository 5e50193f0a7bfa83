/*
 * Keeps the text of the weak-sounds card, where an empty text means no card. refresh() posts the
 * signed-in learner's id, onCompleted() builds the text from the first sound in the reply, and
 * open() leads to the screen behind the card. A failed transfer or unusable reply clears the text,
 * while a request that never started leaves it as it was.
 */
#include "WeakSoundCue.h"

#include "QXClientConf.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "SceneNode.h"
#include "appmain.h"

#include <QJsonArray>
#include <QJsonObject>

WeakSoundCue::WeakSoundCue(QObject *parent) : QObject(parent)
{
    connect(&m_request, &QXHttpRequest::completed, this, &WeakSoundCue::onCompleted);
}

void WeakSoundCue::refresh()
{
    const QXClientConf *conf = QXClientConf::instance();
    // A call made while a request is running is dropped, not queued.
    if (!conf || conf->QXUserId().isEmpty() || m_request.isBusy()) {
        return;
    }
    if (m_request.postJson(QUrl(conf->QXLogicServerUrl() + Path),
                           QJsonObject{{QStringLiteral("userId"), conf->QXUserId()}}) !=
        QXHttpRequest::Started) {
        qCCritical(lcShell) << "##An error occurred in the getWeakSounds HTTP request.";
    }
}

void WeakSoundCue::onCompleted(int transferResult, int, const QByteArray &body)
{
    // A card that cannot be checked is not shown; nothing else depends on it.
    if (transferResult != QXHttpRequest::TransferOk) {
        setText(QString());
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getWeakSounds request:{0}"), QString(),
        QStringLiteral("##server failed to handle getWeakSounds request,error: {0}"),
        QStringLiteral("errorMsg")};
    const QXReplyCheck::Result result =
        QXReplyCheck::check(body, wording, lcShell(), {}, {QStringLiteral("weakSounds")});
    // A missing or wrongly typed field reads as an empty array, object or string along this chain,
    // so such a reply ends as no card.
    const QJsonArray sounds = result.reply.value(QLatin1String("weakSounds")).toArray();
    const QString name = sounds.isEmpty()
                             ? QString()
                             : sounds.first().toObject().value(QLatin1String("name")).toString();
    // The limit of 20 applies to the name alone, not to the words before it.
    setText(result.ok() && !name.isEmpty() ? QStringLiteral("我的发音 · ") + name.left(20)
                                           : QString());
}

void WeakSoundCue::setText(const QString &text)
{
    if (m_text == text) {
        return;
    }
    m_text = text;
    emit textChanged();
}

void WeakSoundCue::open(appmain *mainWindow, const QString &backTo)
{
    if (!mainWindow) {
        return;
    }
    if (SceneNode *screen = mainWindow->createScreen(ScreenName)) {
        // Set before display(), so the screen knows its way back when it appears. The property is
        // found by name at run time: a misspelt name would compile and merely add an unused
        // dynamic property.
        screen->setProperty("backNodeName", backTo);
        mainWindow->display(ScreenName);
    }
}
