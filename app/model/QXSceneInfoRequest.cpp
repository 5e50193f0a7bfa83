#include "QXSceneInfoRequest.h"

#include "LoadState.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"

#include <QJsonObject>
#include <QUrl>

QXSceneInfoRequest::QXSceneInfoRequest(QObject *parent)
    : QObject(parent), m_request(new QXHttpRequest(this))
{
    connect(m_request, &QXHttpRequest::completed, this, &QXSceneInfoRequest::onCompleted);
}

bool QXSceneInfoRequest::isBusy() const
{
    return m_request->isBusy();
}

void QXSceneInfoRequest::cancel()
{
    m_request->cancel();
}

int QXSceneInfoRequest::request(const QString &serverUrl, const QString &userId,
                                const QString &sceneId)
{
    // The scene asked for last is the one the screen shows: a request still
    // out for another scene is given up.
    m_request->cancel();
    const int started = m_request->postJson(
        QUrl(serverUrl + QStringLiteral("/logic/content/getSceneInfo")),
        QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("scId"), sceneId}});
    if (started != 0) {
        qCCritical(lcPractice, "##An error occurred in the getSceneInfoById HTTP request.");
    }
    return started;
}

void QXSceneInfoRequest::onCompleted(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        // Not a practice about to start: the waiting view says what failed.
        emit scene_info_failed(LoadState::NetworkFailedText);
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getSceneInfo request:{0}"),
        QStringLiteral("##unexcepted response format in getSceneInfo request:{0}"),
        QStringLiteral("##unexcepted error in getSceneInfo request:{0}"),
        QString(), // the whole reply goes into the message
    };
    const auto result = QXReplyCheck::check(
        body, wording, lcPractice(), {QStringLiteral("retCode"), QStringLiteral("sceneInfo")});
    if (result.outcome == QXReplyCheck::Outcome::ServerFailed) {
        emit scene_info_failed(LoadState::ServerBusyText); // logged
        return;
    }
    if (!result.ok()) {
        emit scene_info_malformed();
        return;
    }
    const QJsonValue sceneValue = result.reply.value(QLatin1String("sceneInfo"));
    const QJsonObject sceneInfo = sceneValue.toObject();
    const QJsonValue lines = sceneInfo.value(QLatin1String("contentItems"));
    if (!sceneValue.isObject() || !lines.isArray()) {
        qCCritical(lcPractice).noquote() << QXReplyCheck::fill(wording.missingKey, body);
        emit scene_info_malformed();
        return;
    }
    // The screen goes on with the id the reply names (an empty one keeps the
    // id asked for).
    emit scene_info_loaded(sceneInfo.value(QLatin1String("scId")).toString(),
                           sceneInfo.value(QLatin1String("type")).toString(), lines.toArray());
}
