// Walks through a dialog practice, a read-after drill and free talk against
// a running koutou-server and writes a picture of the window at each stage.

#include "ActionPanel.h"
#include "AppLook.h"
#include "AudioPanel.h"
#include "ClockAudioOutput.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogScene.h"
#include "DialogSceneActionPanel.h"
#include "FreeTalkScene.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "ReadAfterContentItem.h"
#include "ReadAfterScene.h"
#include "RecordPanel.h"
#include "RobotItem.h"
#include "ServerRig.h"
#include "UserItem.h"
#include "appmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>

// Pulls the statically linked QML module into the program; without it the engine could not find
// the module that Main.qml belongs to.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// Points to the rig that lives in main. It has to be set before the first settle(), which uses it
// unchecked.
ServerRig *g_rig = nullptr;

// Lets the stages below wait without naming the rig. None of them looks at the result, so after a
// timeout the walk continues with the state it has.
bool settle(const std::function<bool()> &condition, int timeoutMs = 60000)
{
    return g_rig->settle(condition, timeoutMs);
}

// Lets the window draw for a while (scrolling, animations), then saves it.
void picture(QQuickWindow *window, const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    // This loop runs on real time and does not step the rig's clock itself, unlike the waits
    // between the stages.
    while (timer.elapsed() < 700) {
        window->update();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
    }
    // The folder has to exist beforehand, since saving an image does not create it.
    const bool ok = window->grabWindow().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
}

QString argument(const QStringList &arguments, const QString &name, const QString &fallback)
{
    const int at = int(arguments.indexOf(name));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    // Both variables are read while Qt starts up, so they are set before the application object
    // exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // The app's font and style, so that text is laid out as in the app.
    AppLook::apply();
    const QStringList arguments = app.arguments();
    const QUrl server(
        argument(arguments, QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:8765")));
    const QDir out(argument(arguments, QStringLiteral("--out"), QStringLiteral("docs")));

    // Declared before the engine, so it is destroyed after it and the router outlives the QML
    // objects that refer to it.
    ServerRig rig;
    rig.clockStepMs = 50;
    g_rig = &rig;
    rig.conf.updateViewport(QSizeF(600, 1067));
    rig.start(server);
    // The rig's router is dereferenced only after rig.start().
    appmain &router = *rig.router;
    router.start();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The root object receives the router while load() creates it, so setting this later would
    // have no effect on it.
    engine.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(&router)}});
    engine.load(QUrl(QStringLiteral("qrc:/Koutou/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    // Reached with null when the QML failed to load, as the list of root objects is then empty.
    if (!window) {
        return 1;
    }
    const auto say = [&](RecordPanel *panel, const QString &text) { rig.say(panel, text); };

    // The dialog practice.
    auto *dialog =
        qobject_cast<DialogScene *>(router.getSceneNodeByName(QStringLiteral("DialogScene")));
    ConversationPractice *practice = dialog->practice();
    // All three players get an output on the rig's clock before the practice starts, so that
    // speech advances with the clock and not with a sound device.
    for (QXAudioPlayer *player : {practice->avatar()->player(), practice->robot()->player(),
                                  practice->actionPanel()->echoPlayer()}) {
        player->setOutput(new ClockAudioOutput(&rig.clock));
    }
    router.display(QStringLiteral("Scene"));
    router._on_start_practice_scene(QStringLiteral("coffee-shop"), QStringLiteral("DIALOG"));
    // Waits for the speech to begin and then moves the clock another 350 ms, so that the picture
    // is taken some way into the speech rather than at its very start.
    settle([&] { return practice->avatar()->isSpeaking(); });
    rig.clock.advanceMs(350);
    picture(window, out.filePath(QStringLiteral("practice-1-teacher.png")));
    // Holds when it is the learner's turn: the hint belongs to the robot's latest line, the panel
    // is not waiting and the teacher is silent. Without comparing the voice ids, the hint of the
    // previous turn would pass. It also holds once the dialog scene has been left, so that a
    // finished dialog does not wait for a timeout.
    const auto hintShown = [&] {
        return router.currentDisplayName() != QLatin1String("DialogScene") ||
               (practice->hint() && practice->lastRobotItem() &&
                practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                !practice->actionPanel()->isWaiting() && !practice->avatar()->isSpeaking());
    };
    settle(hintShown);
    picture(window, out.filePath(QStringLiteral("practice-2-hint.png")));
    practice->actionPanel()->recordReleased();
    // Speaks the hint itself as the learner's answer. The picture comes before confirm(), while
    // the recording is still open.
    say(practice->actionPanel()->recordPanel(), practice->hint()->en);
    picture(window, out.filePath(QStringLiteral("practice-3-recording.png")));
    practice->actionPanel()->recordPanel()->confirm();
    // The conversation has no learner's line before this first answer, so any entry means that the
    // answer has arrived.
    settle([&] { return !practice->conversation()->itemsOf<UserItem>().isEmpty(); });
    picture(window, out.filePath(QStringLiteral("practice-4-scored.png")));
    // Answers the rest of the dialog. The limit of 10 turns keeps a dialog that doesn't finish
    // from running on.
    for (int turn = 0; turn < 10 && router.currentDisplayName() == QLatin1String("DialogScene");
         ++turn) {
        settle(hintShown);
        // The wait also ends when the scene changes, so this has to be checked again before the
        // hint is used below.
        if (router.currentDisplayName() != QLatin1String("DialogScene")) {
            break;
        }
        // Counted before the answer, so the wait below can see the new line arrive: with 1 line so
        // far, it waits for the second.
        const int scored = practice->conversation()->itemsOf<UserItem>().size();
        practice->actionPanel()->recordReleased();
        say(practice->actionPanel()->recordPanel(), practice->hint()->en);
        practice->actionPanel()->recordPanel()->confirm();
        settle([&] { return practice->conversation()->itemsOf<UserItem>().size() > scored; });
    }
    settle([&] { return router.currentDisplayName() == QLatin1String("ReportScene"); });
    picture(window, out.filePath(QStringLiteral("practice-5-report.png")));

    // A read-after drill.
    auto *readAfter =
        qobject_cast<ReadAfterScene *>(router.getSceneNodeByName(QStringLiteral("ReadAfterScene")));
    // As in the dialog, the outputs are replaced before the drill starts speaking.
    readAfter->avatar()->player()->setOutput(new ClockAudioOutput(&rig.clock));
    readAfter->robot()->player()->setOutput(new ClockAudioOutput(&rig.clock));
    router.display(QStringLiteral("QxHome"));
    router._on_start_practice_scene(QStringLiteral("greetings"), QStringLiteral("SENTENCE"));
    settle([&] { return readAfter->avatar()->isSpeaking(); });
    // Pressed once the teacher has begun to speak. The next wait needs both silence and an idle
    // scene before recording can start.
    readAfter->pressNext();
    settle([&] { return !readAfter->avatar()->isSpeaking() && !readAfter->isWaiting(); });
    readAfter->actionPanel()->audioPanel()->recordReleased();
    // The sentence is read only now, after pressNext(), so that the spoken text is that of the
    // current sentence.
    say(readAfter->actionPanel()->recordPanel(), readAfter->sentence()->englishText());
    readAfter->actionPanel()->recordPanel()->confirm();
    settle([&] { return readAfter->attempts().contains(1); });
    picture(window, out.filePath(QStringLiteral("practice-6-read-after.png")));

    // Free talk.
    router.display(QStringLiteral("QxHome"));
    FreeTalkScene *talk = FreeTalkScene::open(&router);
    // The scene is already open here, but no events have been handled since, as the first settle()
    // comes after both outputs are replaced.
    talk->practice()->avatar()->player()->setOutput(new ClockAudioOutput(&rig.clock));
    talk->practice()->robot()->player()->setOutput(new ClockAudioOutput(&rig.clock));
    ConversationPractice *chat = talk->practice();
    // The first hint may arrive before or after the robot's line, so both must exist and carry the
    // same voice id.
    settle([&] {
        return chat->hint() && chat->lastRobotItem() &&
               chat->lastRobotItem()->voiceId() == chat->hint()->voiceId;
    });
    chat->actionPanel()->recordReleased();
    say(chat->actionPanel()->recordPanel(), chat->hint()->en);
    chat->actionPanel()->recordPanel()->confirm();
    // Two waits in this order: the old line and the old hint still match right after confirm(), so
    // the second check alone could pass before the talk has moved to the next pair.
    settle([&] { return talk->pairIndex() == 1; });
    settle([&] {
        return chat->lastRobotItem() && chat->lastRobotItem()->voiceId() == chat->hint()->voiceId;
    });
    picture(window, out.filePath(QStringLiteral("practice-7-free-talk.png")));

    // The exit code is 0 even if waits timed out or pictures could not be written; the printed
    // lines tell which pictures exist.
    return 0;
}
