// Walks the course path against a running koutou-server and writes a
// picture of the window at each stage: the course tab, a course's tasks,
// the four kinds of level-test item and the result.

#include "AppLook.h"
#include "AppPluginRegistry.h"
#include "AudioPanel.h"
#include "ClockAudioOutput.h"
#include "CommandBar.h"
#include "CourseHome.h"
#include "CourseHomeHead.h"
#include "CourseItemModel.h"
#include "CourseTask.h"
#include "EnglishLevelResult.h"
#include "FakeAppPlugin.h"
#include "GramarItem.h"
#include "ListenItem.h"
#include "ManualAudioClock.h"
#include "QXAIHuman.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXLevelTest.h"
#include "ReadAfterItem.h"
#include "RecordPanel.h"
#include "ScreenCatalog.h"
#include "SynthesizedVoice.h"
#include "TransItem.h"
#include "appmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>

// The QML module is linked in statically, and this reference makes its plugin part of the program
// so that the engine can find the module.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// Shared by settle(), which moves it forward, and the audio outputs created in main. It stands
// still while picture() runs.
ManualAudioClock g_clock;

// Runs the event loop until the condition holds. The condition is tested first, so one that
// already holds returns at once without handling events. A timeout gives false, which the callers
// here ignore, so the tour moves on and pictures whatever is there.
bool settle(const std::function<bool()> &condition, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        // Each turn adds 50 ms to the manual clock but handles events for about 10 ms at most, so
        // a second of its time takes 20 turns. The timeout above is measured in real time.
        g_clock.advanceMs(50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the window draw for a while (pictures, animations), then saves it.
void picture(QQuickWindow *window, const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 900) {
        // Asks for a new frame on every turn, so that animations keep moving until the grab.
        window->update();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
    }
    // QImage does not create folders when saving, so the output folder has to exist already. A
    // failure is printed but does not affect the exit code.
    const bool ok = window->grabWindow().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
}

// A flag that comes last, with no value after it, gives the fallback just like a missing flag.
QString argument(const QStringList &arguments, const QString &name, const QString &fallback)
{
    const int at = int(arguments.indexOf(name));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Renders Qt Quick without a GPU. Like the platform, it has to be chosen before Qt Quick
    // starts up.
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    AppLook::apply();
    const QStringList arguments = app.arguments();
    const QUrl server(
        argument(arguments, QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:8765")));
    const QDir out(argument(arguments, QStringLiteral("--out"), QStringLiteral("docs")));
    const QStringList size =
        argument(arguments, QStringLiteral("--size"), QStringLiteral("600x1067")).split('x');
    const QSize windowSize(size.value(0).toInt(), size.value(1).toInt());
    const QString prefix =
        argument(arguments, QStringLiteral("--prefix"), QStringLiteral("course"));

    // The declaration order matters: locals are destroyed in reverse, so the router goes before
    // the objects whose pointers it was given, and the engine further down goes before the router.
    QXConstants constants;
    QXClientConf conf;
    conf.setQXLogicServerUrl(server.toString());
    conf.setQXUserId(QStringLiteral("13800138000"));
    conf.updateViewport(QSizeF(windowSize));
    FakeAppPlugin host;
    AppPluginRegistry::registerPlugin(&host);
    appmain router(&conf, &host, ScreenCatalog::screens(), &constants);
    router.start();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Initial properties are applied while the root object is being created, so they have to be
    // set before load().
    engine.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(&router)}});
    engine.load(QUrl(QStringLiteral("qrc:/Koutou/Main.qml")));
    // value(0) gives null for an empty list, so a QML file that failed to load ends in the early
    // return.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        return 1;
    }
    window->resize(windowSize);
    // With the default arguments, "1-home" becomes docs/course-1-home.png.
    const auto file = [&](const char *name) {
        return out.filePath(prefix + QLatin1Char('-') + QLatin1String(name) + ".png");
    };
    settle([&] { return conf.hasUserInfo(); }, 10000);

    // The course tab of the learner's level.
    router.commandBar()->pressTab(2);
    auto *home =
        qobject_cast<CourseHome *>(router.getSceneNodeByName(QStringLiteral("CourseHome")));
    // Waits for the level, the cards and the head panel together, since any one of them could be
    // ready while the others are still missing.
    settle([&] {
        return home->listLevel() == conf.QXUserLevel() && home->cards()->rowCount() > 0 &&
               home->head()->panel() != CourseHomeHead::NoPanel;
    });
    picture(window, file("1-home"));

    // A course and its four tasks.
    home->openCourseTask(home->listLevel(), QStringLiteral("Lesson 2"));
    auto *task = qobject_cast<CourseTask *>(router.currentScreen());
    settle([&] { return task && task->hasContent(); });
    picture(window, file("2-task"));
    task->releaseBack();

    // The level test, one picture of each kind of item, then the result.
    QXLevelTest *test = QXLevelTest::open(&router, QString());
    // Both players are switched to the manual clock before settle() runs again, so their playback
    // advances with the waiting loop.
    test->avatar()->player()->setOutput(new ClockAudioOutput(&g_clock));
    test->readAfterItem()->echoPlayer()->setOutput(new ClockAudioOutput(&g_clock));
    settle([&] { return test->currentType() != 0; });
    QSet<int> pictured;
    // The limit of 40 items ends the walk if the test never leaves its screen.
    for (int answered = 0; answered < 40 && router.currentDisplayName() == QXLevelTest::SceneName;
         ++answered) {
        const int type = test->currentType();
        // Remembered before answering, so that the wait at the end of the turn can tell when the
        // next item has arrived.
        const int index = test->currentIndex();
        // The casts give the branches one common pointer type. Type 3, reading aloud, yields null
        // and is handled separately below.
        ChoiceItem *choice = type == 1   ? static_cast<ChoiceItem *>(test->transItem())
                             : type == 2 ? static_cast<ChoiceItem *>(test->gramarItem())
                             : type == 4 ? static_cast<ChoiceItem *>(test->listenItem())
                                         : nullptr;
        if (choice) {
            const QString answer = choice->item().value(QStringLiteral("answer")).toString();
            // Turns the answer letter into an option index: "A" gives 0 and "C" gives 2. An empty
            // answer picks the first option, because at(0) needs at least one character.
            choice->releaseOption(answer.isEmpty() ? 0 : answer.at(0).unicode() - 'A');
        } else if (type == 3) {
            ReadAfterItem *reader = test->readAfterItem();
            // The steps depend on their order: wait until the panel is done with playback, press
            // record, wait until recording is on, queue the voice on the fake host, and only then
            // confirm.
            settle([&] { return !reader->audioPanel()->isPlayWaiting(); }, 10000);
            reader->audioPanel()->recordReleased();
            const QByteArray voice = SynthesizedVoice::say(server, reader->referenceText());
            settle([&] { return reader->recordPanel()->isRecording(); }, 5000);
            host.enqueueSpeech(voice);
            reader->recordPanel()->confirm();
            // Needs a score above zero, so a reading scored 0 waits out the full timeout before
            // the walk goes on.
            settle([&] { return reader->score() > 0 && !reader->isScoring(); });
        }
        // Taken after the answer was given, and only for the first item of each type.
        if (!pictured.contains(type)) {
            pictured.insert(type);
            // Indexed directly by type; the empty first entry fills the unused 0, and the range
            // check keeps other types from reading past the end.
            static const char *const names[] = {"", "3-translation", "4-grammar", "5-read-aloud",
                                                "6-listening"};
            if (type >= 1 && type <= 4) {
                picture(window, file(names[type]));
            }
        }
        test->releaseNext();
        // After the last item the index may not change, so leaving the test screen ends the wait
        // as well.
        settle([&] {
            return router.currentDisplayName() != QXLevelTest::SceneName ||
                   test->currentIndex() != index;
        });
    }
    settle([&] { return router.currentDisplayName() == EnglishLevelResult::SceneName; });
    picture(window, file("7-result"));
    // If the wait for the result timed out, another screen is current, the cast gives null and the
    // last picture is skipped.
    if (auto *result = qobject_cast<EnglishLevelResult *>(router.currentScreen())) {
        result->releaseButton();
        // The result may have changed the learner's level, so this waits until the course tab
        // lists the level now in the configuration.
        settle([&] { return home->listLevel() == conf.QXUserLevel(); });
        picture(window, file("8-new-level"));
    }

    // The registry was given a pointer to the local host, so it is cleared before host goes out of
    // scope.
    AppPluginRegistry::registerPlugin(nullptr);
    return 0;
}
