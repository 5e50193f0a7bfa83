// A pronunciation tip, as a learner meets it, against a running koutou-server:
// in the dialog practice "coffee-shop" the learner says "wiz" for "with",
// the word shows red, a tap opens its tip and the teacher's mouth holds the
// th shape; then the tip on the report and in the stored report opened again
// from the history. Writes one picture of the window at each of the three.
//
//   koutou-tip-tour [--server URL] [--out DIR] [--size WxH] [--prefix NAME]
//
// The tips come from the server's neural scoring (the pocketsphinx engine
// judges no single sounds): without them the tour says so and stops.

#include "ActionPanel.h"
#include "AppLook.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogSceneActionPanel.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "RecordContentItems.h"
#include "RecordPanel.h"
#include "RecordScene.h"
#include "ReportItem.h"
#include "ReportScene.h"
#include "RobotItem.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "ScenePager.h"
#include "ServerRig.h"
#include "UserHistory.h"
#include "UserItem.h"
#include "WindowTour.h"
#include "WordTipPanel.h"
#include "appmain.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

ServerRig *g_rig = nullptr;

bool settle(const std::function<bool()> &condition, int timeoutMs = 60000)
{
    return g_rig->settle(condition, timeoutMs);
}

// The first word of a sentence's pieces that opens a tip; -1 for none.
int firstTipWord(const QVariantList &pieces)
{
    for (const QVariant &piece : pieces) {
        const QVariantMap map = piece.toMap();
        if (map.value(QStringLiteral("tappable")).toBool()) {
            return map.value(QStringLiteral("index")).toInt();
        }
    }
    return -1;
}

// The line as a learner who says th as z reads it: "with" → "wiz".
QString misread(const QString &line)
{
    QString said = line;
    said.replace(QRegularExpression(QStringLiteral("\\bwith\\b")), QStringLiteral("wiz"));
    return said;
}

// Scrolls the shown conversation (a list view under `item`) so that its row
// `row` is in the middle.
void showConversationRow(QQuickItem *item, int row)
{
    if (!item->isVisible()) {
        return;
    }
    if (item->inherits("QQuickListView") && item->property("conversation").isValid()) {
        constexpr int Center = 1; // ListView.Center
        QMetaObject::invokeMethod(item, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, Center));
        return;
    }
    for (QQuickItem *child : item->childItems()) {
        showConversationRow(child, row);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    drawOffscreen();
    QGuiApplication app(argc, argv);
    AppLook::apply();
    const QStringList arguments = app.arguments();
    const TourOptions options = tourOptions(arguments);
    if (const int code = tourOptionsExit(
            options, "koutou-tip-tour: a pronunciation tip as a learner meets it (the dialog, "
                     "the\nreport, the report opened again), against a running koutou-server.\n  "
                     "--prefix NAME the pictures' name prefix (tip)\n");
        code >= 0) {
        return code;
    }
    const QUrl server = options.server;
    const QDir out = options.out;
    const QSize windowSize = options.windowSize;
    const QString prefix =
        commandLineValue(arguments, QStringLiteral("--prefix"), QStringLiteral("tip"));
    const auto file = [&](const char *name) {
        return out.filePath(prefix + QLatin1Char('-') + QLatin1String(name) + ".png");
    };

    ServerRig rig;
    g_rig = &rig;
    QTemporaryDir dataDir;
    rig.conf.setDataDirectory(dataDir.path());
    QQmlApplicationEngine engine;
    QQuickWindow *window = startTourWindow(rig, engine, server, windowSize);
    if (!window) {
        return 1;
    }
    appmain &router = *rig.router;
    settle([&] { return rig.conf.hasUserInfo(); }, 10000);

    ConversationPractice *practice = rig.startDialogPractice(QStringLiteral("coffee-shop"));
    if (!practice) {
        return 1;
    }
    const auto inDialog = [&] {
        return router.currentDisplayName() == QLatin1String("DialogScene");
    };
    const auto hintShown = [&] {
        return !inDialog() ||
               (practice->hint() && practice->lastRobotItem() &&
                practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                !practice->actionPanel()->isWaiting() && !practice->avatar()->isSpeaking());
    };

    // Every line said as suggested, but the first with a th word said once
    // with s; its bubble's red word opens the tip.
    bool misreadDone = false;
    bool dialogShot = false;
    for (int turn = 0; turn < 12 && inDialog(); ++turn) {
        settle(hintShown);
        if (!inDialog()) {
            break;
        }
        const QString line = practice->hint()->en;
        const QString said = misreadDone ? line : misread(line);
        const int scored = practice->conversation()->itemsOf<UserItem>().size();
        practice->actionPanel()->recordReleased();
        rig.say(practice->actionPanel()->recordPanel(), said);
        practice->actionPanel()->recordPanel()->confirm();
        settle([&] { return practice->conversation()->itemsOf<UserItem>().size() > scored; });
        if (said == line) {
            continue;
        }
        misreadDone = true;
        UserItem *bubble = practice->conversation()->itemsOf<UserItem>().last();
        std::printf("said \"%s\": %s\n", qPrintable(said), qPrintable(bubble->getEnString()));
        if (bubble->words().isEmpty()) {
            std::fprintf(stderr, "the server judged no single words: no tips to show\n");
            return 1;
        }
        const int word = firstTipWord(bubble->pieces());
        if (!inDialog() || word < 0) {
            continue;
        }
        // The teacher's next line (or the robot's "try again") first: a new
        // line closes a tip, and the bubble stays on screen above it.
        settle(hintShown);
        settle(
            [&] { return !practice->robot()->isSpeaking() && !practice->avatar()->isSpeaking(); },
            20000);
        bubble->tapWord(word);
        settle([&] { return !practice->avatar()->heldViseme().isEmpty(); }, 10000);
        showConversationRow(window->contentItem(),
                            int(practice->conversation()->items().indexOf(bubble)));
        dialogShot = saveWindowPicture(window, file("1-dialog"));
        practice->wordTip()->close();
    }
    if (!dialogShot) {
        std::fprintf(stderr, "no word of the misread line got a tip in the dialog\n");
    }

    // The report's row of the misread line, its tip open.
    settle([&] { return router.currentDisplayName() == ReportScene::SceneName; });
    auto *report = qobject_cast<ReportScene *>(router.currentScreen());
    if (!report) {
        return 1;
    }
    rig.silence(report->player());
    const auto openFirstTip = [](RecordContentItems *rows) {
        for (int row = 0; row < rows->rowCount(); ++row) {
            const int word = firstTipWord(rows->itemAt(row)->pieces());
            if (word >= 0) {
                rows->itemAt(row)->tapWord(word);
                return true;
            }
        }
        return false;
    };
    if (openFirstTip(report->items())) {
        saveWindowPicture(window, file("2-report"));
    }
    report->releaseFinish();

    // The stored report, opened again from the history.
    UserHistory *history = nullptr;
    settle(
        [&] {
            if (history) {
                if (history->pager()->isLoading()) {
                    return false;
                }
                SceneCard *newest = history->pager()->cards()->shownAt(0);
                if (newest && newest->scId() == QLatin1String("coffee-shop")) {
                    return true;
                }
                history->releaseBack();
            }
            history = UserHistory::open(&router);
            return false;
        },
        20000);
    SceneCard *entry = history ? history->pager()->cards()->shownAt(0) : nullptr;
    if (!entry) {
        return 1;
    }
    entry->setDesktop(false);
    entry->press(QPointF(10, 10), 0);
    entry->release(QPointF(10, 10), 60);
    settle([&] { return router.currentDisplayName() == RecordScene::SceneName; }, 20000);
    auto *viewer = qobject_cast<RecordScene *>(router.currentScreen());
    if (viewer && openFirstTip(viewer->items())) {
        saveWindowPicture(window, file("3-history"));
    }
    return dialogShot ? 0 : 1;
}
