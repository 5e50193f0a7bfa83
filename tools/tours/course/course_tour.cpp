// Walks the course path against a running koutou-server and writes a
// picture of the window at each stage: the course tab, a course's tasks,
// the four kinds of level-test item and the result.

#include "AppLook.h"
#include "AudioPanel.h"
#include "CommandBar.h"
#include "CourseHome.h"
#include "CourseHomeHead.h"
#include "CourseItemModel.h"
#include "CourseTask.h"
#include "EnglishLevelResult.h"
#include "GramarItem.h"
#include "ListenItem.h"
#include "QXAIHuman.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "QXLevelTest.h"
#include "ReadAfterItem.h"
#include "RecordPanel.h"
#include "ServerRig.h"
#include "TransItem.h"
#include "WindowTour.h"
#include "appmain.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is linked in as a static plugin; without this reference its types would not be
// registered for the engine.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

int main(int argc, char *argv[])
{
    // Qt settles its platform while the QGuiApplication is built, so this call has to stay ahead
    // of it.
    drawOffscreen();
    QGuiApplication app(argc, argv);
    AppLook::apply();
    const QStringList arguments = app.arguments();
    const TourOptions options = tourOptions(arguments);
    // A code of 0 or more ends the run with that exit code; a negative one means that the tour
    // goes on.
    if (const int code = tourOptionsExit(
            options, "koutou-course-tour: the course tab, a course's tasks, the level "
                     "test's\nitems and its result, against a running koutou-server.\n  --prefix "
                     "NAME the pictures' name prefix (course)\n");
        code >= 0) {
        return code;
    }
    const QUrl server = options.server;
    const QDir out = options.out;
    const QSize windowSize = options.windowSize;
    const QString prefix =
        commandLineValue(arguments, QStringLiteral("--prefix"), QStringLiteral("course"));

    // Declared before the engine on purpose of lifetime: locals are destroyed in reverse, so the
    // QML objects go before the rig through which they reach the router.
    ServerRig rig;
    QQmlApplicationEngine engine;
    QQuickWindow *window = startTourWindow(rig, engine, server, windowSize);
    if (!window) {
        return 1;
    }
    appmain &router = *rig.router;
    QXClientConf &conf = rig.conf;
    // Each picture after 900 ms of drawing, for the pictures and animations.
    const auto picture = [&](const char *name) {
        saveWindowPicture(
            window, out.filePath(prefix + QLatin1Char('-') + QLatin1String(name) + ".png"), 900);
    };
    rig.settle([&] { return conf.hasUserInfo(); }, 10000);

    // The course tab of the learner's level.
    router.commandBar()->pressTab(2);
    auto *home =
        qobject_cast<CourseHome *>(router.getSceneNodeByName(QStringLiteral("CourseHome")));
    // Waits for all three parts of the tab, the learner's own level, its cards and the panel at
    // the head, as a picture taken earlier could show it half filled.
    rig.settle([&] {
        return home->listLevel() == conf.QXUserLevel() && home->cards()->rowCount() > 0 &&
               home->head()->panel() != CourseHomeHead::NoPanel;
    });
    picture("1-home");

    // A course and its four tasks.
    home->openCourseTask(home->listLevel(), QStringLiteral("Lesson 2"));
    auto *task = qobject_cast<CourseTask *>(router.currentScreen());
    rig.settle([&] { return task && task->hasContent(); });
    picture("2-task");
    task->releaseBack();

    // The level test, one picture of each kind of item, then the result.
    QXLevelTest *test = QXLevelTest::open(&router, QString());
    rig.silence(test->avatar()->player());
    rig.silence(test->readAfterItem()->echoPlayer());
    // Type 0 stands for no item yet, so the loop below starts with a real one.
    rig.settle([&] { return test->currentType() != 0; });
    QSet<int> pictured;
    // The test normally ends by leaving its screen; the limit of 40 rounds keeps the tour from
    // running on if it never does.
    for (int answered = 0; answered < 40 && router.currentDisplayName() == QXLevelTest::SceneName;
         ++answered) {
        const int type = test->currentType();
        // Read before the answer is given, because the wait at the end of the round compares
        // against it to see that the test has moved on.
        const int index = test->currentIndex();
        // The casts give the branches one common type. Type 3, reading aloud, ends up null here
        // and is handled by the branch below.
        ChoiceItem *choice = type == 1   ? static_cast<ChoiceItem *>(test->transItem())
                             : type == 2 ? static_cast<ChoiceItem *>(test->gramarItem())
                             : type == 4 ? static_cast<ChoiceItem *>(test->listenItem())
                                         : nullptr;
        if (choice) {
            const QString answer = choice->item().value(QStringLiteral("answer")).toString();
            // Turns the answer's letter into an option index: "C" gives 67 - 65 = 2. An item
            // without an answer gets its first option.
            choice->releaseOption(answer.isEmpty() ? 0 : answer.at(0).unicode() - 'A');
        } else if (type == 3) {
            ReadAfterItem *reader = test->readAfterItem();
            // The order counts: the recording starts only once the item's audio is no longer
            // waiting, the text is spoken into it, and confirm() then hands it in for the score
            // that the next wait looks for.
            rig.settle([&] { return !reader->audioPanel()->isPlayWaiting(); }, 10000);
            reader->audioPanel()->recordReleased();
            rig.say(reader->recordPanel(), reader->referenceText());
            reader->recordPanel()->confirm();
            rig.settle([&] { return reader->score() > 0 && !reader->isScoring(); });
        }
        // The picture is taken after the answer and before the next item, so it shows the first
        // item of its kind in its answered state.
        if (!pictured.contains(type)) {
            pictured.insert(type);
            // Indexed by the item type; the empty first entry keeps 1 to 4 in line with the names.
            static const char *const names[] = {"", "3-translation", "4-grammar", "5-read-aloud",
                                                "6-listening"};
            if (type >= 1 && type <= 4) {
                picture(names[type]);
            }
        }
        test->releaseNext();
        // After the last item the index need not change again, so leaving the test's screen ends
        // the wait as well.
        rig.settle([&] {
            return router.currentDisplayName() != QXLevelTest::SceneName ||
                   test->currentIndex() != index;
        });
    }
    rig.settle([&] { return router.currentDisplayName() == EnglishLevelResult::SceneName; });
    picture("7-result");
    if (auto *result = qobject_cast<EnglishLevelResult *>(router.currentScreen())) {
        result->releaseButton();
        // The test can change the learner's level, so the last picture waits until the course list
        // has caught up with it.
        rig.settle([&] { return home->listLevel() == conf.QXUserLevel(); });
        picture("8-new-level");
    }

    return 0;
}
