/*
 * Wires the app's router to a server, a fake host and a manual clock, so that a test can drive it
 * and wait for conditions. start() has to come first, since it fills in the settings and makes the
 * router that the practice and history helpers use. Waiting goes through settle(), which runs the
 * event loop and, unless told not to, steps the shared clock so that players on it move on. Spoken
 * input travels from the server's synthesis into the host's queue of recordings.
 */
#include "ServerRig.h"

#include "AppPluginRegistry.h"
#include "ConversationPractice.h"
#include "DialogScene.h"
#include "DialogSceneActionPanel.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXHttpRequest.h"
#include "RecordPanel.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "ScenePager.h"
#include "ScreenCatalog.h"
#include "SynthesizedVoice.h"
#include "UserHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

ServerRig::ServerRig() = default;

ServerRig::~ServerRig()
{
    // The router goes by hand because m_ownServer is declared after it and would otherwise be
    // destroyed first. Clearing the registry afterwards leaves it no pointer to host, which is a
    // member and about to go too.
    router.reset();
    AppPluginRegistry::registerPlugin(nullptr);
}

bool ServerRig::start()
{
    m_ownServer = std::make_unique<KoutouServerProcess>();
    if (!m_ownServer->start()) {
        qWarning().noquote() << m_ownServer->errorString();
        return false;
    }
    start(m_ownServer->baseUrl());
    return true;
}

void ServerRig::start(const QUrl &serverUrl)
{
    m_serverUrl = serverUrl;
    // The settings and the plugin are in place before the router is built, so its constructor
    // already finds them.
    conf.setQXLogicServerUrl(serverUrl.toString());
    conf.setQXUserId(QStringLiteral("13800138000"));
    AppPluginRegistry::registerPlugin(&host);
    router = std::make_unique<appmain>(&conf, &host, ScreenCatalog::screens(), &constants);
}

ConversationPractice *ServerRig::startDialogPractice(const QString &sceneId)
{
    auto *dialog =
        qobject_cast<DialogScene *>(router->getSceneNodeByName(QStringLiteral("DialogScene")));
    if (!dialog) {
        return nullptr;
    }
    ConversationPractice *practice = dialog->practice();
    // The outputs are swapped before the practice starts, so whatever plays first is already on
    // the manual clock.
    silence(practice->avatar()->player());
    silence(practice->robot()->player());
    silence(practice->actionPanel()->echoPlayer());
    router->display(QStringLiteral("Scene"));
    router->_on_start_practice_scene(sceneId, QStringLiteral("DIALOG"));
    return practice;
}

bool ServerRig::settle(const std::function<bool()> &condition, int timeoutMs, bool moveClock)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the time limit, so one that already holds succeeds without a
    // wait. A failed round takes about 10 ms of real time, so with a clockStepMs of 100 speech
    // plays out up to ten times faster than it would be heard.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        if (moveClock) {
            clock.advanceMs(clockStepMs);
        }
        QTest::qWait(10);
    }
    return true;
}

bool ServerRig::say(RecordPanel *panel, const QString &text)
{
    const QByteArray voice = SynthesizedVoice::say(m_serverUrl, text);
    if (voice.isEmpty() || !settle([panel] { return panel->isRecording(); }, 5000)) {
        return false;
    }
    host.enqueueSpeech(voice);
    return true;
}

bool ServerRig::speak(RecordPanel *panel, const QString &text)
{
    if (!say(panel, text)) {
        return false;
    }
    panel->confirm();
    // The clip is handed on once the host's capture loop has ended.
    return settle([panel] { return !panel->isRecording(); }, 10000, false);
}

QJsonObject ServerRig::call(const QString &path, const QJsonObject &body) const
{
    QXHttpRequest request;
    QSignalSpy completed(&request, &QXHttpRequest::completed);
    request.postJson(QUrl(m_serverUrl.toString() + path), body);
    if (!completed.wait(30000)) {
        return {};
    }
    // The third argument of completed is taken as the reply's body. A body that is not a JSON
    // object also ends as an empty object, so a caller cannot tell it from a timeout.
    return QJsonDocument::fromJson(completed.first().at(2).toByteArray()).object();
}

UserHistory *ServerRig::openHistoryHeadedBy(const QString &scId, int timeoutMs)
{
    UserHistory *history = nullptr;
    const bool headed = settle(
        [&] {
            // The first round only opens the history. Later rounds wait while the pager loads,
            // then compare its first card; on a mismatch, or an empty list, the screen is left and
            // opened again for a fresh load.
            if (history) {
                if (history->pager()->isLoading()) {
                    return false;
                }
                SceneCard *newest = history->pager()->cards()->shownAt(0);
                if (newest && newest->scId() == scId) {
                    return true;
                }
                history->releaseBack();
            }
            history = UserHistory::open(router.get());
            return false;
        },
        timeoutMs);
    return headed ? history : nullptr;
}
