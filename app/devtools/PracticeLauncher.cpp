/*
 * Fetches a scene or a stored report from the logic server and moves the main window to the
 * matching screen. The open calls for these two only start a request; the reply comes back later
 * through the completed signal to onSceneInfo() or onReport(), which check it before touching the
 * window. Free talk needs no lookup and opens at once. Each failed reply ends in fail(), which
 * falls back to the main screen with a message.
 */
#include "PracticeLauncher.h"

#include "FreeTalkScene.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "RecordScene.h"
#include "appmain.h"

#include <QJsonObject>

namespace {

QString serverUrl()
{
    // Without a configuration the address is empty rather than a null pointer being followed;
    // userId() keeps the same rule.
    return QXClientConf::instance() ? QXClientConf::instance()->QXLogicServerUrl() : QString();
}

QString userId()
{
    return QXClientConf::instance() ? QXClientConf::instance()->QXUserId() : QString();
}

} // namespace

PracticeLauncher::PracticeLauncher(appmain *mainWindow)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_sceneRequest(new QXHttpRequest(this)),
      m_reportRequest(new QXHttpRequest(this))
{
    connect(m_sceneRequest, &QXHttpRequest::completed, this, &PracticeLauncher::onSceneInfo);
    connect(m_reportRequest, &QXHttpRequest::completed, this, &PracticeLauncher::onReport);
}

bool PracticeLauncher::openPractice(const QString &sceneId)
{
    // The reply handler receives only the body, so the id waits here until onSceneInfo() passes it
    // on with the type.
    m_sceneId = sceneId;
    // postJson() gives 0 when the request has started, so true says nothing yet about whether the
    // scene exists.
    return m_sceneRequest->postJson(
               QUrl(serverUrl() + QStringLiteral("/logic/content/getSceneInfo")),
               QJsonObject{{QStringLiteral("userId"), userId()},
                           {QStringLiteral("scId"), sceneId}}) == 0;
}

void PracticeLauncher::onSceneInfo(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        fail(QStringLiteral("网络异常"));
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getSceneInfo request:{0}"), QString(),
        QStringLiteral("##unexcepted error in getSceneInfo request:{0}"), QString()};
    const auto result =
        QXReplyCheck::check(body, wording, lcPractice(), {QStringLiteral("sceneInfo")});
    if (!result.ok()) {
        fail(QStringLiteral("找不到这个场景"));
        return;
    }
    // A missing or non-text type comes out as an empty string and is still handed on.
    const QString type = result.reply.value(QLatin1String("sceneInfo"))
                             .toObject()
                             .value(QLatin1String("type"))
                             .toString();
    m_mainWindow->_on_start_practice_scene(m_sceneId, type);
}

void PracticeLauncher::openFreeTalk()
{
    FreeTalkScene::open(m_mainWindow);
}

bool PracticeLauncher::openReport(const QString &reportId)
{
    return m_reportRequest->postJson(
               QUrl(serverUrl() + QStringLiteral("/logic/content/getPracticeInfoById")),
               QJsonObject{{QStringLiteral("userId"), userId()},
                           {QStringLiteral("reportId"), reportId}}) == 0;
}

void PracticeLauncher::onReport(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        fail(QStringLiteral("网络异常"));
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getPracticeInfoById request:{0}"), QString(),
        QStringLiteral("##server failed to getPracticeInfoById request,error: {0}"),
        QStringLiteral("ErrorMsg")};
    const auto result =
        QXReplyCheck::check(body, wording, lcPractice(), {}, {QStringLiteral("ReportInfo")});
    if (!result.ok()) {
        fail(QStringLiteral("找不到这份练习报告"));
        return;
    }
    auto *viewer = new RecordScene(m_mainWindow);
    m_mainWindow->appendScreen(viewer);
    // The way back is the screen on show at this moment, or the home scene when there is none, so
    // it is read before display() switches to the viewer.
    viewer->setBackNodeName(m_mainWindow->currentDisplayName().isEmpty()
                                ? QXConstants::QXHOME_SCENE_NAME
                                : m_mainWindow->currentDisplayName());
    viewer->updateContent(result.reply.value(QLatin1String("ReportInfo")));
    m_mainWindow->display(viewer->name());
}

void PracticeLauncher::fail(const QString &message)
{
    // The return to the main screen comes first, so the message is raised after the change of
    // screen.
    m_mainWindow->returnMain();
    m_mainWindow->displayError(message);
}
