/*
 * Posts the learner's topic as JSON and sorts the reply into one of three signals. A non-zero
 * result of createSceneByText() means nothing is under way; after a zero the outcome arrives later
 * in onCompleted(). There the transfer, the JSON, the return code and the scene id are checked in
 * that order, and the first check that fails decides the signal.
 */
#include "SceneByTextRequest.h"

#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"

#include <QJsonDocument>
#include <QJsonObject>

SceneByTextRequest::SceneByTextRequest(QXClientConf *conf, QObject *parent)
    : QObject(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_request(new QXHttpRequest(QXHttpRequest::Kind::Speech, this))
{
    connect(m_request, &QXHttpRequest::completed, this, &SceneByTextRequest::onCompleted);
    connect(m_request, &QXHttpRequest::busyChanged, this, &SceneByTextRequest::busyChanged);
}

SceneByTextRequest::~SceneByTextRequest() = default;

bool SceneByTextRequest::isBusy() const
{
    return m_request->isBusy();
}

int SceneByTextRequest::createSceneByText(const QString &text)
{
    if (text.isEmpty()) {
        qCCritical(lcScene) << "###scene text is empty!";
        return EmptyText;
    }
    // The configuration is held by a guarded pointer and may be null here; the user id is then
    // empty and the level is PreA.
    const QString baseUrl = m_conf ? m_conf->QXLogicServerUrl() : QString();
    const QJsonObject body{
        {QStringLiteral("userId"), m_conf ? m_conf->QXUserId() : QString()},
        {QStringLiteral("level"), m_conf ? m_conf->QXUserLevel() : QStringLiteral("PreA")},
        {QStringLiteral("text"), text},
    };
    const int started = m_request->postJson(QUrl(baseUrl + Path), body);
    if (started != QXHttpRequest::Started) {
        qCCritical(lcScene) << "An error occurred in the createSceneByText HTTP request.";
    }
    return started;
}

void SceneByTextRequest::onCompleted(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    // The HTTP status is not looked at: once the transfer is done, the body alone decides.
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcScene) << "##failed to submit create scene by text";
        emit failed(NetworkFailedError);
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Text that does not parse gives a null document, so broken JSON ends here just like a valid
    // array.
    if (!document.isObject()) {
        qCCritical(lcScene).noquote()
            << "##unexcepted response in creating scene by text request:" +
                   QXReplyCheck::logText(body);
        emit failed(BrokenReplyError);
        return;
    }
    const QJsonObject reply = document.object();
    const QString unexpected =
        QStringLiteral("##unexcepted response in in creating scene request:{0}");
    if (!reply.value(QLatin1String("retCode")).isDouble()) {
        qCCritical(lcScene).noquote() << QXReplyCheck::fill(unexpected, QString::fromUtf8(body));
        emit failed(BrokenReplyError);
        return;
    }
    if (reply.value(QLatin1String("retCode")).toDouble() != 0) {
        // Only a numeric code other than 0 counts as a refusal; malformed replies have already
        // gone to failed(), quiet or not.
        if (m_refusalQuiet) {
            emit refused();
            return;
        }
        qCCritical(lcScene) << "##failed to create scene by text";
        emit failed(ServerBusyError);
        return;
    }
    // A success that names no scene cannot start one.
    const QJsonValue sceneId = reply.value(QLatin1String("scId"));
    // A numeric id such as 12 is turned away as well, since toString() would make it empty.
    if (!sceneId.isString() || sceneId.toString().isEmpty()) {
        qCCritical(lcScene).noquote() << QXReplyCheck::fill(unexpected, QString::fromUtf8(body));
        emit failed(BrokenReplyError);
        return;
    }
    emit succeeded(sceneId.toString());
}
