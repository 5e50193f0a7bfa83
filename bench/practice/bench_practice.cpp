// Practice timings against the real stand-in server on this machine.

#include "AppLook.h"
#include "AppPluginRegistry.h"
#include "ClockAudioOutput.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogScene.h"
#include "DialogSceneActionPanel.h"
#include "Figures.h"
#include "FreeTalkScene.h"
#include "ProcessMemory.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "ReadAfterScene.h"
#include "RecordPanel.h"
#include "ReportScene.h"
#include "RobotItem.h"
#include "ServerRig.h"
#include "TeacherItem.h"
#include "UserItem.h"
#include "WindowTour.h"
#include "appmain.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// Speech requests the app logged as refused.
int refusedSpeech = 0;
QtMessageHandler previousHandler = nullptr;

void countRefusals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("An error occurred in the doTTS HTTP request."))) {
        ++refusedSpeech;
    }
    if (previousHandler) {
        previousHandler(type, context, message);
    }
}

void print(const Figures &figures, const char *what)
{
    std::printf("%-52s n=%-4zu min %7.1f  median %7.1f  p99 %7.1f  max %7.1f ms\n", what,
                figures.ms.size(), figures.percentile(0), figures.percentile(0.5),
                figures.percentile(0.99), figures.percentile(1));
}

// Waits for the condition, moving the manual clock on (when given).
bool settle(const std::function<bool()> &condition, ManualAudioClock *clock = nullptr,
            int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        if (clock) {
            clock->advanceMs(100);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The app against a koutou-server of its own, with the practices it runs.
class Bench : public ServerRig
{
public:
    // Confirm to the clip handed on to the server, for the scored bubbles timed.
    Figures clipHandedOn;

    bool start()
    {
        conf.updateViewport(QSizeF(600, 1067));
        return ServerRig::start();
    }

    // A whole dialog practice; the figures of each step are added.
    // With `fromReport` the practice is started again from the report left on
    // screen; with `keepReport` its own report stays on screen at the end.
    bool dialog(const QString &sceneId, Figures *toFirstAudio, Figures *toScoredBubble,
                bool manualClock, bool fromReport = false, bool keepReport = false)
    {
        auto *scene =
            qobject_cast<DialogScene *>(router->getSceneNodeByName(QStringLiteral("DialogScene")));
        ConversationPractice *practice = scene->practice();
        ManualAudioClock *moved = manualClock ? &clock : nullptr;
        QElapsedTimer timer;
        timer.start();
        if (fromReport) {
            ReportScene *report = scene->reportScreen();
            if (!report) {
                return false;
            }
            // Pressed at once, while the teacher's farewell may still be on its way.
            report->releaseBack();
        } else {
            router->display(QStringLiteral("Scene"));
            timer.restart();
            router->_on_start_practice_scene(sceneId, QStringLiteral("DIALOG"));
        }
        // The first line heard is the practice's first line, nothing from before.
        if (!::settle(
                [&] {
                    return practice->avatar()->isSpeaking() &&
                           practice->conversation()->itemsOf<TeacherItem>().size() == 1;
                },
                nullptr, 30000)) {
            return false;
        }
        if (toFirstAudio) {
            toFirstAudio->add(double(timer.nsecsElapsed()) / 1e6);
        }
        for (int turn = 0;
             turn < 12 && router->currentDisplayName() == QLatin1String("DialogScene"); ++turn) {
            const bool ready = ::settle(
                [&] {
                    return router->currentDisplayName() != QLatin1String("DialogScene") ||
                           (practice->hint() && practice->lastRobotItem() &&
                            practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                            !practice->actionPanel()->isWaiting());
                },
                moved ? moved : &clock);
            if (!ready) {
                return false;
            }
            if (router->currentDisplayName() != QLatin1String("DialogScene")) {
                break;
            }
            const int scored = practice->conversation()->itemsOf<UserItem>().size();
            practice->actionPanel()->recordReleased();
            if (!say(practice->actionPanel()->recordPanel(), practice->hint()->en)) {
                return false;
            }
            // When the clip leaves the recorder for the server.
            qint64 handedOnNs = -1;
            const QMetaObject::Connection handedOn = QObject::connect(
                practice->actionPanel()->recordPanel(), &RecordPanel::qxrecord_stop,
                [&] { handedOnNs = timer.nsecsElapsed(); });
            timer.restart();
            practice->actionPanel()->recordPanel()->confirm();
            const bool bubble = ::settle(
                [&] { return practice->conversation()->itemsOf<UserItem>().size() > scored; },
                nullptr);
            QObject::disconnect(handedOn);
            if (!bubble) {
                return false;
            }
            if (toScoredBubble) {
                toScoredBubble->add(double(timer.nsecsElapsed()) / 1e6);
                if (handedOnNs >= 0) {
                    clipHandedOn.add(double(handedOnNs) / 1e6);
                }
            }
        }
        if (router->currentDisplayName() != QLatin1String("ReportScene")) {
            return false;
        }
        if (keepReport) {
            return true;
        }
        // The learner finishes: the report screen goes.
        if (ReportScene *report = scene->reportScreen()) {
            report->releaseFinish();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(countRefusals);
    // The app's font and style, so that text is laid out as in the app.
    AppLook::apply();
    Bench bench;
    if (!bench.start()) {
        return 1;
    }
    auto *dialog = qobject_cast<DialogScene *>(
        bench.router->getSceneNodeByName(QStringLiteral("DialogScene")));
    for (QXAudioPlayer *player :
         {dialog->practice()->avatar()->player(), dialog->practice()->robot()->player(),
          dialog->practice()->actionPanel()->echoPlayer()}) {
        player->setOutput(new ClockAudioOutput(&bench.clock));
    }

    // Dialog practice: start to the teacher's first audio, confirm to the scored bubble.
    Figures coldStart;
    Figures warmStart;
    Figures scored;
    const QStringList scenes{"weather-talk", "airport-check-in", "coffee-shop", "hotel-check-in",
                             "doctor-visit"};
    for (const QString &scene : scenes) {
        if (!bench.dialog(scene, &coldStart, &scored, true)) {
            std::fprintf(stderr, "dialog %s did not finish\n", qPrintable(scene));
        }
    }
    for (int i = 0; i < 5; ++i) {
        bench.dialog(scenes.at(i), &warmStart, nullptr, true);
    }
    // Practise again from the report at once, five times in a row: the speech
    // channel is still busy with the farewell, and no first line may be lost.
    Figures againStart;
    int againDone = 0;
    const int refusedBefore = refusedSpeech;
    if (bench.dialog(scenes.at(0), nullptr, nullptr, true, false, true)) {
        for (int i = 0; i < 5; ++i) {
            againDone +=
                bench.dialog(scenes.at(0), &againStart, nullptr, true, true, i < 4) ? 1 : 0;
        }
    }
    print(coldStart, "dialog: start to first teacher audio (new lines)");
    print(warmStart, "dialog: start to first teacher audio (spoken before)");
    print(scored, "dialog: confirmed recording to scored bubble");
    print(bench.clipHandedOn, "  of it: confirm to the clip handed on");
    print(againStart, "dialog: practise again at once to first line heard");
    std::printf("practise again at once: %d of 5 rounds finished, %d speech requests refused\n",
                againDone, refusedSpeech - refusedBefore);

    // Read-after: start and each next sentence to the teacher's audio.
    auto *readAfter = qobject_cast<ReadAfterScene *>(
        bench.router->getSceneNodeByName(QStringLiteral("ReadAfterScene")));
    for (QXAudioPlayer *player : {readAfter->avatar()->player(), readAfter->robot()->player()}) {
        player->setOutput(new ClockAudioOutput(&bench.clock));
    }
    Figures sentence;
    for (const QString &scene : {QStringLiteral("greetings"), QStringLiteral("health-phrases")}) {
        bench.router->display(QStringLiteral("QxHome"));
        QElapsedTimer timer;
        timer.start();
        bench.router->_on_start_practice_scene(scene, QStringLiteral("SENTENCE"));
        settle([&] { return readAfter->avatar()->isSpeaking(); }, nullptr, 30000);
        sentence.add(double(timer.nsecsElapsed()) / 1e6);
        for (int i = 1; i < readAfter->sentenceCount(); ++i) {
            settle([&] { return !readAfter->avatar()->isSpeaking(); }, &bench.clock);
            timer.restart();
            readAfter->pressNext();
            settle([&] { return readAfter->avatar()->isSpeaking(); }, nullptr, 30000);
            sentence.add(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    print(sentence, "read-after: start or next to teacher audio");

    // Free talk: each answer to the teacher's next line being heard.
    Figures turn;
    bench.router->display(QStringLiteral("QxHome"));
    FreeTalkScene *talk = FreeTalkScene::open(bench.router.get());
    ConversationPractice *practice = talk->practice();
    practice->avatar()->player()->setOutput(new ClockAudioOutput(&bench.clock));
    practice->robot()->player()->setOutput(new ClockAudioOutput(&bench.clock));
    for (int i = 0; i < 6; ++i) {
        settle(
            [&] {
                return practice->hint() && practice->lastRobotItem() &&
                       practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                       !practice->actionPanel()->isWaiting();
            },
            &bench.clock);
        practice->actionPanel()->recordReleased();
        bench.say(practice->actionPanel()->recordPanel(), practice->hint()->en);
        QElapsedTimer timer;
        timer.start();
        practice->actionPanel()->recordPanel()->confirm();
        settle([&] { return talk->pairIndex() == i + 1 && practice->avatar()->isSpeaking(); },
               nullptr, 30000);
        turn.add(double(timer.nsecsElapsed()) / 1e6);
    }
    print(turn, "free talk: answer confirmed to next teacher audio");
    talk->pressBack();

    // Frames while the teacher speaks and the conversation scrolls, drawn
    // offscreen with the software renderer: the drawing alone (the scene
    // graph's sync and render) and the whole frame on the main thread (from
    // its animations' step: the items' polish, that is the layout of texts
    // and lists, then the drawing).
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadMainWindow(engine, bench.router.get());
    Figures frames;
    Figures wholeFrames;
    if (window) {
        QElapsedTimer frame;
        QElapsedTimer whole;
        QObject::connect(
            window, &QQuickWindow::afterAnimating, window, [&whole] { whole.start(); },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window, [&frame] { frame.start(); },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&] {
                if (frame.isValid()) {
                    frames.add(double(frame.nsecsElapsed()) / 1e6);
                }
                if (whole.isValid()) {
                    wholeFrames.add(double(whole.nsecsElapsed()) / 1e6);
                    whole.invalidate();
                }
            },
            Qt::DirectConnection);
        // Real-time playback of the voice: lips move every frame.
        dialog->practice()->avatar()->player()->setOutput(nullptr);
        bench.router->display(QStringLiteral("Scene"));
        bench.router->_on_start_practice_scene(QStringLiteral("airport-check-in"),
                                               QStringLiteral("DIALOG"));
        QElapsedTimer run;
        run.start();
        while (run.elapsed() < 6000) {
            window->update();
            if (run.elapsed() % 500 < 20) {
                dialog->practice()->scrollToEnd();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
        }
    }
    print(frames, "frame time while speaking and scrolling");
    print(wholeFrames, "whole frame (polish, sync, render) meanwhile");

    // Memory over twenty practices in a row, drawn in the window.
    const qint64 before = residentKiB();
    qint64 afterTen = 0;
    for (int i = 0; i < 20; ++i) {
        bench.dialog(scenes.at(i % scenes.size()), nullptr, nullptr, true);
        if (i == 9) {
            afterTen = residentKiB();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 after = residentKiB();
    std::printf("memory: %lld KiB before, %lld after 10 practices, %lld after 20 (%+lld KiB over "
                "the last 10)\n",
                before, afterTen, after, after - afterTen);
    std::printf("speech requests refused over the whole run: %d\n", refusedSpeech);
    AppPluginRegistry::registerPlugin(nullptr);
    return 0;
}
