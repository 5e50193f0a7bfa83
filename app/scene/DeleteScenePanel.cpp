/*
 * Carries a scene deletion from the confirmation popup to the server's answer. deleteScene()
 * stores the scene id and shows the popup, releaseConfirm() posts the request, and onReply()
 * reports the outcome and hides the popup. The id being deleted is held apart from the one shown,
 * since the popup can be opened for another scene while a request runs.
 */
#include "DeleteScenePanel.h"

#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

DeleteScenePanel::DeleteScenePanel(QObject *parent)
    : QObject(parent), m_request(new QXHttpRequest(this))
{
    connect(m_request, &QXHttpRequest::completed, this, &DeleteScenePanel::onReply);
    connect(m_request, &QXHttpRequest::busyChanged, this, &DeleteScenePanel::busyChanged);
}

void DeleteScenePanel::setUser(const QString &userId, const QString &serverUrl)
{
    m_userId = userId;
    m_serverUrl = serverUrl;
}

bool DeleteScenePanel::isBusy() const
{
    return m_request->isBusy();
}

void DeleteScenePanel::deleteScene(const QString &scId)
{
    m_scId = scId;
    setVisible(true);
}

void DeleteScenePanel::releaseCancel()
{
    setVisible(false);
}

void DeleteScenePanel::releaseConfirm()
{
    if (!m_visible) {
        return;
    }
    // A conf, once set, takes precedence over the values given to setUser().
    const QString userId = m_conf ? m_conf->QXUserId() : m_userId;
    const QString serverUrl = m_conf ? m_conf->QXLogicServerUrl() : m_serverUrl;
    const int started = m_request->postJson(
        QUrl(serverUrl + QStringLiteral("/logic/content/deleteScene")),
        QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("scId"), m_scId}});
    // The popup stays open when the request does not start, so the learner can confirm again or
    // cancel.
    if (started != QXHttpRequest::Started) {
        qCCritical(lcScene, "##An error occurred in the delete scene HTTP request.");
        return;
    }
    m_requestScId = m_scId;
}

void DeleteScenePanel::onReply(int transferResult, int, const QByteArray &body)
{
    if (transferResult == QXHttpRequest::TransferOk) {
        const QJsonValue retCode =
            QJsonDocument::fromJson(body).object().value(QLatin1String("retCode"));
        // isDouble() is needed because toInt() gives 0 for a missing or non-numeric value: an
        // empty body or a retCode of "0" as text counts as not deleted.
        emit scene_deleted(m_requestScId, retCode.isDouble() && retCode.toInt() == 0);
    }
    setVisible(false);
}

void DeleteScenePanel::setVisible(bool visible)
{
    if (m_visible != visible) {
        m_visible = visible;
        emit visibleChanged();
    }
}
