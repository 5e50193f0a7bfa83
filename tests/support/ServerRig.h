#pragma once

#include "ClockAudioOutput.h"
#include "FakeAppPlugin.h"
#include "KoutouServerProcess.h"
#include "ManualAudioClock.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "appmain.h"

#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <memory>

class ConversationPractice;
class RecordPanel;
class UserHistory;

// The app's main window against a real koutou-server: the seed learner
// signed in, recordings from the fake host fed with synthesised speech, and
// every player it is given on a manual clock that settle() moves on.
// The end-to-end tests, the practice benchmark and the tours use it.
class ServerRig
{
public:
    ServerRig();
    ~ServerRig();
    ServerRig(const ServerRig &) = delete;
    ServerRig &operator=(const ServerRig &) = delete;

    // Starts a server of the rig's own, then the app against it; false with
    // the reason logged when the server does not come up.
    bool start();
    // The app against a server that is already running (one shared by several
    // tests, or one started by hand).
    void start(const QUrl &serverUrl);

    QUrl serverUrl() const { return m_serverUrl; }

    // The player plays on the rig's manual clock from now on.
    template<class Player> void silence(Player *player)
    {
        player->setOutput(new ClockAudioOutput(&clock));
    }

    // Starts the dialog practice of the scene as the library does, its
    // teacher's, robot's and echo players on the rig's clock; the practice,
    // or nullptr when the router has no dialog screen.
    ConversationPractice *startDialogPractice(const QString &sceneId);

    // Runs the event loop until the condition holds, moving the manual clock
    // on clockStepMs a round when moveClock is set (so speech plays out); false
    // after timeoutMs of real time.
    bool settle(const std::function<bool()> &condition, int timeoutMs = 60000,
                bool moveClock = true);

    // Has the server synthesise the text and queues it as the fake host's
    // next recording, once the panel records; false when either fails.
    bool say(RecordPanel *panel, const QString &text);
    // say(), then confirms the recording.
    bool speak(RecordPanel *panel, const QString &text);

    // Opens the practice history, again while its newest entry is not the
    // scene scId (a stored report reaches the list a moment after the
    // practice ends); nullptr when it never is within timeoutMs.
    UserHistory *openHistoryHeadedBy(const QString &scId, int timeoutMs = 20000);

    // One request of the logic server, answered synchronously; an empty
    // object when it does not answer within 30 s.
    QJsonObject call(const QString &path, const QJsonObject &body) const;

    QXConstants constants;
    QXClientConf conf;
    FakeAppPlugin host;
    ManualAudioClock clock;
    // How far settle() moves the clock each round.
    int clockStepMs = 100;
    // Made by start(), with the whole catalog of screens.
    std::unique_ptr<appmain> router;

private:
    std::unique_ptr<KoutouServerProcess> m_ownServer;
    QUrl m_serverUrl;
};
