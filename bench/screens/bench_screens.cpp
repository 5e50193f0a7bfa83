// Screen changes in the app's real window (offscreen, software renderer,
// 600 × 1067) against the real koutou-server on loopback. Every change is
// pressed the way a learner presses it (mouse events at the control) and
// timed from the press to
//   - the first frame drawn with the new screen shown (its data from the
//     last visit: cached), and
//   - the first frame drawn once the screen's loads from the server are in.
// Each change is made once to open the screen for the first time (its view
// made), then `--rounds` more times; the figures are over those rounds.

#include "AppLook.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "CourseHome.h"
#include "CourseItem.h"
#include "CourseItemModel.h"
#include "DialogSceneActionPanel.h"
#include "Figures.h"
#include "Hand.h"
#include "LoadState.h"
#include "QXAIHuman.h"
#include "QXProgressBar.h"
#include "RecordPanel.h"
#include "ReportScene.h"
#include "RobotItem.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "SceneListScreen.h"
#include "SceneNode.h"
#include "ScenePager.h"
#include "ServerRig.h"
#include "UserHistory.h"
#include "UserItem.h"
#include "WindowTour.h"
#include "appmain.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// A photo of a short textbook page, as the camera hands it over.
QByteArray textbookPhoto()
{
    QImage page(1200, 900, QImage::Format_RGB32);
    page.fill(QColor(250, 248, 240));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(48);
    painter.setFont(body);
    painter.setPen(QColor(30, 30, 34));
    const QStringList lines{QStringLiteral("I get up at seven every day."),
                            QStringLiteral("Then I have breakfast with my family."),
                            QStringLiteral("My sister goes to school by bus.")};
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(QPointF(160, 300 + i * 120), lines.at(i));
    }
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "JPEG", 85);
    return jpeg;
}

// One screen change: the presses that reach the screen it starts from (from
// the home tab, untimed), then the timed step, and the screen it must show.
struct Change
{
    const char *name;
    QStringList route;
    // The timed press: a shown text (or "#name"); empty when `act` does it.
    std::function<QString()> press;
    QString to;
    // A step that is not a press in the app (the camera handing a photo over).
    std::function<void()> act = {};
    // Untimed, after the route: what the screen it starts from needs.
    std::function<void()> prepare = {};
    // The screen opens by itself once the server's answer to the press is in
    // (the report once the last recording is scored): the cached figure is
    // from the screen's switch to its first frame, the server figure from
    // the press.
    bool opensOnAnswer = false;
};

struct Result
{
    double firstOpenFrame = 0;
    double firstOpenData = 0;
    Figures frame;
    Figures data;
    int failed = 0;
    bool loads = false;
};

class Bench
{
public:
    ServerRig rig;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    std::unique_ptr<Hand> hand;
    // Frames drawn; the screen the timed change waits for, and when the
    // first frame that shows it was drawn (-1 before), on the press's timer.
    int frames = 0;
    QString target;
    QElapsedTimer pressed;
    qint64 shownNs = -1;
    // When the router switched to the target screen (-1 before).
    qint64 switchedNs = -1;
    // Set once the screen's loads are done: the next frame's time.
    bool dataArmed = false;
    qint64 dataNs = -1;
    bool offThread = false;

    bool start()
    {
        rig.clockStepMs = 50;
        rig.conf.updateViewport(QSizeF(600, 1067));
        if (!rig.start()) {
            return false;
        }
        rig.router->start();
        window = loadMainWindow(engine, rig.router.get());
        if (!window) {
            return false;
        }
        window->resize(600, 1067);
        hand = std::make_unique<Hand>(window);
        QObject::connect(rig.router.get(), &appmain::currentDisplayNameChanged, window, [this] {
            if (!target.isEmpty() && switchedNs < 0 && current() == target) {
                switchedNs = pressed.nsecsElapsed();
            }
        });
        // The frame is drawn on this thread (the software renderer's loop),
        // so the screen shown is read as the frame goes out.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                ++frames;
                if (QThread::currentThread() != qApp->thread()) {
                    offThread = true;
                    return;
                }
                if (target.isEmpty()) {
                    return;
                }
                if (shownNs < 0 && current() == target) {
                    shownNs = pressed.nsecsElapsed();
                }
                if (dataArmed && dataNs < 0) {
                    dataNs = pressed.nsecsElapsed();
                }
            },
            Qt::DirectConnection);
        return rig.settle([&] { return rig.conf.hasUserInfo(); }, 20000, false);
    }

    QString current() const { return rig.router->currentDisplayName(); }

    // Runs the event loop (the window drawing) until the condition holds.
    bool wait(const std::function<bool()> &condition, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // Lets the window draw for a while without timing anything.
    void rest(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // The busy flags a screen may have besides its loads (a photo being
    // read, a list being fetched; "working" is the library's normal view,
    // not a wait).
    static bool busy(const QObject *screen)
    {
        for (const char *name : {"waiting", "loading"}) {
            if (screen->property(name).toBool()) {
                return true;
            }
        }
        return false;
    }

    // Whether the current screen still waits for the server.
    bool loading() const
    {
        SceneNode *screen = rig.router->currentScreen();
        if (!screen) {
            return false;
        }
        if (busy(screen)) {
            return true;
        }
        for (LoadState *load : screen->findChildren<LoadState *>()) {
            if (load->isLoading()) {
                return true;
            }
        }
        return false;
    }
    bool hasLoads() const
    {
        SceneNode *screen = rig.router->currentScreen();
        if (!screen) {
            return false;
        }
        const QMetaObject *meta = screen->metaObject();
        for (const char *name : {"waiting", "loading"}) {
            if (meta->indexOfProperty(name) >= 0) {
                return true;
            }
        }
        return !screen->findChildren<LoadState *>().isEmpty();
    }

    // Back to the home tab, then the route's presses; false when a step is
    // not in view.
    bool reach(const QStringList &route)
    {
        rig.router->display(QStringLiteral("QxHome"));
        rest(40);
        for (const QString &step : route) {
            if (!wait([&] { return hand->find(step) != nullptr && !loading(); })) {
                std::fprintf(stderr, "%s: not in view on %s\n", qPrintable(step),
                             qPrintable(current()));
                return false;
            }
            const QString before = current();
            if (!hand->click(step)) {
                return false;
            }
            wait([&] { return current() != before; }, 3000);
            wait([&] { return !loading(); });
            rest(60);
        }
        return true;
    }

    // One timed change: milliseconds to the first frame of the new screen and
    // to the first frame after its loads; false when it never shows.
    bool once(const Change &change, double *toFrame, double *toData)
    {
        if (!reach(change.route)) {
            return false;
        }
        if (change.prepare) {
            change.prepare();
            wait([&] { return !loading(); });
            rest(60);
        }
        QQuickItem *item = nullptr;
        if (change.press) {
            const QString what = change.press();
            if (!wait([&] { return (item = hand->find(what)) != nullptr; })) {
                std::fprintf(stderr, "%s: %s not in view on %s\n", change.name, qPrintable(what),
                             qPrintable(current()));
                return false;
            }
        }
        rest(30);
        target = change.to;
        shownNs = -1;
        switchedNs = -1;
        dataArmed = false;
        dataNs = -1;
        pressed.start();
        if (change.act) {
            change.act();
        } else if (!hand->click(item)) {
            std::fprintf(stderr, "%s: %s\n", change.name, qPrintable(hand->why()));
            target.clear();
            return false;
        }
        // The first frame drawn with the screen shown.
        if (!wait([&] { return shownNs >= 0; })) {
            std::fprintf(stderr, "%s: %s never showed (on %s)\n", change.name,
                         qPrintable(change.to), qPrintable(current()));
            target.clear();
            return false;
        }
        *toFrame = double(shownNs) / 1e6;
        if (change.opensOnAnswer) {
            *toData = *toFrame;
            *toFrame = double(shownNs - std::max<qint64>(0, switchedNs)) / 1e6;
            target.clear();
            return true;
        }
        // The first frame drawn once nothing is loading any more (the frame
        // that showed the screen, when nothing was left to load by then).
        const bool loadedAtOnce = !loading();
        if (!wait([&] {
                if (!dataArmed && !loading() && current() == change.to) {
                    dataArmed = true;
                    window->update();
                }
                return dataNs >= 0;
            })) {
            std::fprintf(stderr, "%s: the server's data never came\n", change.name);
            target.clear();
            return false;
        }
        *toData = loadedAtOnce ? *toFrame : double(dataNs) / 1e6;
        target.clear();
        return true;
    }
};

// The machine's load average over the last minute (Linux), or "?".
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("?");
    }
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0);
}

void print(const char *name, const Result &r)
{
    std::printf("%-34s first %6.1f / %6.1f   cached median %6.1f p99 %6.1f   server median "
                "%6.1f p99 %6.1f ms%s%s\n",
                name, r.firstOpenFrame, r.firstOpenData, r.frame.percentile(0.5),
                r.frame.percentile(0.99), r.data.percentile(0.5), r.data.percentile(0.99),
                r.loads ? "" : "  (no load of its own)",
                r.failed ? qPrintable(QStringLiteral("  %1 failed").arg(r.failed)) : "");
}

} // namespace

int main(int argc, char *argv[])
{
    drawOffscreen();
    // A QApplication, as the app is (the progress chart needs one).
    QApplication app(argc, argv);
    AppLook::apply();
    int rounds = 15;
    const QStringList arguments = app.arguments();
    const int at = arguments.indexOf(QStringLiteral("--rounds"));
    if (at > 0 && at + 1 < arguments.size()) {
        rounds = std::max(1, arguments.at(at + 1).toInt());
    }
    QString only;
    const int onlyAt = arguments.indexOf(QStringLiteral("--only"));
    if (onlyAt > 0 && onlyAt + 1 < arguments.size()) {
        only = arguments.at(onlyAt + 1);
    }

    Bench bench;
    if (!bench.start()) {
        std::fprintf(stderr, "the app did not come up against koutou-server\n");
        return 1;
    }
    bench.rest(300);
    if (bench.offThread) {
        std::fprintf(stderr, "frames are drawn on a thread of their own: not timed\n");
        return 1;
    }
    appmain &router = *bench.rig.router;

    // A practice, so that the history has an entry with a report.
    // (Only when the record's change is measured.)
    const bool recordMeasured =
        only.isEmpty() || QStringLiteral("history > a practice's record").contains(only);
    if (ConversationPractice *practice =
            recordMeasured ? bench.rig.startDialogPractice(QStringLiteral("weather-talk"))
                           : nullptr) {
        for (int turn = 0; turn < 12 && bench.current() == QLatin1String("DialogScene"); ++turn) {
            bench.rig.settle([&] {
                return bench.current() != QLatin1String("DialogScene") ||
                       (practice->hint() && practice->lastRobotItem() &&
                        practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                        !practice->actionPanel()->isWaiting());
            });
            if (bench.current() != QLatin1String("DialogScene")) {
                break;
            }
            const int scored = practice->conversation()->itemsOf<UserItem>().size();
            practice->actionPanel()->recordReleased();
            bench.rig.speak(practice->actionPanel()->recordPanel(), practice->hint()->en);
            bench.rig.settle(
                [&] { return practice->conversation()->itemsOf<UserItem>().size() > scored; });
        }
        if (bench.current() != ReportScene::SceneName) {
            std::fprintf(stderr, "the practice for the history did not finish\n");
        }
    }
    router.display(QStringLiteral("QxHome"));
    // The stored report reaches the history a moment later.
    bench.rig.openHistoryHeadedBy(QStringLiteral("weather-talk"));
    router.display(QStringLiteral("QxHome"));

    const QByteArray photo = textbookPhoto();
    const auto camera = [&](const char *mode) {
        return [&bench, &photo, mode] {
            bench.rig.host.raise(QStringLiteral("QXGetImageDone"),
                                 {{QStringLiteral("ImageData"), photo},
                                  {QStringLiteral("CameraMode"), QString::fromLatin1(mode)},
                                  {QStringLiteral("isMultiSelectMode"), false},
                                  {QStringLiteral("ImageNum"), 0}});
        };
    };
    const auto text = [](const char *shown) {
        return [shown] { return QString::fromUtf8(shown); };
    };
    // The newest history entry's title.
    const auto newestHistory = [&router] {
        auto *history = qobject_cast<SceneListScreen *>(router.currentScreen());
        if (!history || history->pager()->cards()->rowCount() == 0) {
            return QString();
        }
        return history->pager()->cards()->shownAt(0)->title();
    };

    // A dialog practice played up to its last line, that line said and not
    // yet confirmed; the confirm button ("完成" under it) is then pressed.
    QQuickItem *confirmButton = nullptr;
    const auto lastLineSaid = [&bench, &confirmButton] {
        confirmButton = nullptr;
        ConversationPractice *practice =
            bench.rig.startDialogPractice(QStringLiteral("weather-talk"));
        if (!practice) {
            return;
        }
        const auto ready = [&] {
            return bench.current() != QLatin1String("DialogScene") ||
                   (practice->hint() && practice->lastRobotItem() &&
                    practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                    !practice->actionPanel()->isWaiting());
        };
        QXProgressBar *progress = practice->actionPanel()->progressBar();
        for (int turn = 0; turn < 12; ++turn) {
            if (!bench.rig.settle(ready) || bench.current() != QLatin1String("DialogScene")) {
                return;
            }
            practice->actionPanel()->recordReleased();
            RecordPanel *panel = practice->actionPanel()->recordPanel();
            if (progress->progress() >= progress->total()) {
                if (bench.rig.say(panel, practice->hint()->en)) {
                    // Its recording is on its way: the button is shown.
                    bench.rest(200);
                    QQuickItem *label = bench.hand->find(QStringLiteral("完成"));
                    if (label && label->parentItem() &&
                        !label->parentItem()->childItems().isEmpty()) {
                        confirmButton = label->parentItem()->childItems().constFirst();
                    }
                }
                return;
            }
            const int scored = practice->conversation()->itemsOf<UserItem>().size();
            bench.rig.speak(panel, practice->hint()->en);
            bench.rig.settle(
                [&] { return practice->conversation()->itemsOf<UserItem>().size() > scored; });
        }
    };

    const std::vector<Change> changes{
        {"home > library tab", {}, text("场景"), QStringLiteral("Scene")},
        {"home > course tab", {}, text("课程"), QStringLiteral("CourseHome")},
        {"home > personal tab", {}, text("我的"), QStringLiteral("Mine")},
        {"personal > home tab", {QStringLiteral("我的")}, text("首页"), QStringLiteral("QxHome")},
        {"course > level settings",
         {QStringLiteral("课程")},
         [&router] {
             auto *home = qobject_cast<CourseHome *>(router.currentScreen());
             return home ? home->settingsButtonText() : QString();
         },
         QStringLiteral("Setting")},
        {"personal > level test",
         {QStringLiteral("我的")},
         text("英语水平测试"),
         QStringLiteral("QXLevelTest")},
        {"personal > settings",
         {QStringLiteral("我的")},
         text("练习设置"),
         QStringLiteral("Setting")},
        {"personal > history",
         {QStringLiteral("我的")},
         text("练习记录"),
         QStringLiteral("UserHistory")},
        {"personal > favorites",
         {QStringLiteral("我的")},
         text("我的收藏"),
         QStringLiteral("UserFavorite")},
        {"personal > my sounds",
         {QStringLiteral("我的")},
         text("我的发音"),
         QStringLiteral("WeakSounds")},
        {"history > a practice's record",
         {QStringLiteral("我的"), QStringLiteral("练习记录")},
         newestHistory,
         QStringLiteral("RecordScene")},
        {"course > a course's tasks",
         {QStringLiteral("课程")},
         [&router] {
             auto *home = qobject_cast<CourseHome *>(router.currentScreen());
             if (!home || home->cards()->rowCount() == 0) {
                 return QString();
             }
             const CourseItem *card = home->cards()->itemAt(0);
             return QStringLiteral("第 %1 课  %2").arg(card->courseNumber(), card->title());
         },
         QStringLiteral("CourseTask")},
        {"home > free talk", {}, text("自由对话"), QStringLiteral("FreeTalkScene")},
        {"camera > crop (sentences)", {}, {}, QStringLiteral("ImageTrim"), camera("SENTENCE")},
        {"crop > the photo's sentences",
         {},
         text("确定"),
         QStringLiteral("ContentSelector"),
         {},
         camera("SENTENCE")},
        {"camera > photo translation", {}, {}, QStringLiteral("ImageTrans"), camera("TRANSLATE")},
        {"practice's last line > report",
         {},
         {},
         ReportScene::SceneName,
         [&bench, &confirmButton] {
             if (confirmButton) {
                 bench.hand->click(confirmButton);
             }
         },
         lastLineSaid,
         true},
    };

    std::printf("%d rounds after the first open; load average at the start %s\n", rounds,
                qPrintable(loadAverage()));
    for (const Change &change : changes) {
        if (!only.isEmpty() && !QString::fromLatin1(change.name).contains(only)) {
            continue;
        }
        Result result;
        if (!bench.once(change, &result.firstOpenFrame, &result.firstOpenData)) {
            std::printf("%-34s did not show\n", change.name);
            continue;
        }
        result.loads = bench.hasLoads();
        for (int i = 0; i < rounds; ++i) {
            double frame = 0;
            double data = 0;
            if (bench.once(change, &frame, &data)) {
                result.frame.add(frame);
                result.data.add(data);
            } else {
                ++result.failed;
            }
        }
        print(change.name, result);
        std::fflush(stdout);
    }
    std::printf("load average at the end %s\n", qPrintable(loadAverage()));
    return 0;
}
