// Replies with 100 000 entries where a screen shows a list (the course tab,
// the rows of a stored practice, the favorites), and the longest lists a
// list reply may hold (just under QXHttpRequest::MaxListBodyBytes): the
// memory the screen takes above itself when empty, and the main-thread time
// from the reply's arrival to the first frame that shows the list, or the
// failure of a reply past the bound. Goals: under +100 MiB, and the first
// frame within 100 ms.

#include "AppLook.h"
#include "CourseHome.h"
#include "CourseItemModel.h"
#include "LoadState.h"
#include "ProcessMemory.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "RecordContentItems.h"
#include "RecordScene.h"
#include "SceneCardModel.h"
#include "ScenePager.h"
#include "ScriptedHttpServer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>

// Measures, scenario by scenario, what a long list costs a screen. Each scenario builds a JSON
// body, shows its view in a window of its own, reads the resident memory, lets the data in and
// times the frame that shows it. Courses and favorites get their body from a scripted HTTP server
// that holds the request until the empty screen has been measured, while the report rows are
// handed straight to their viewer. The order matters: hold, show, measure, release, wait for the
// frame, measure again. The program ends with a table and an exit code that says whether the goals
// were met.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

using Reply = ScriptedHttpServer::Reply;
constexpr int Entries = 100000;

// Runs the event loop until the condition holds, testing it before each pass, so one that already
// holds returns at once. The passes do not sleep when nothing is pending, which keeps the delay
// before a change is noticed small. False means the time ran out; a wait for a first frame then
// leaves its time at -1, which main counts as a missed goal.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 120000)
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

// Unlike waitFor it always spends the whole time, handling events meanwhile, for work that has no
// condition to test.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Resident memory once things are quiet. The events run first so that pending work is done, then
// malloc_trim hands free heap pages back to the system; without it, memory already freed, such as
// that of building the JSON, would still count.
double settledMiB()
{
    settle(300);
    malloc_trim(0);
    return residentMiB();
}

QByteArray picture(int i)
{
    QImage image(640, 480, QImage::Format_RGB32);
    // The hue moves 70 degrees a picture, kept within 0 to 359: pictures 0 to 4 get 0, 70, 140,
    // 210 and 280, so the five differ.
    image.fill(QColor::fromHsv((i * 70) % 360, 160, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Gives the share of the first-frame time that parsing alone would take. The clock is read while
// the document is still alive, so freeing it is not counted.
double parseMs(const QByteArray &body)
{
    QElapsedTimer timer;
    timer.start();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    Q_UNUSED(document);
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Result
{
    const char *what;
    double parseMs = 0;  // QJsonDocument::fromJson of the body alone
    double replyMiB = 0; // the reply's body, held by the server rig
    double aboveMiB = 0; // the screen with the list, above it empty
    // Stays at -1 when no frame showed the list before the wait ran out.
    double firstFrameMs = 0;
    // Rows or cards in the model after the first frame, not the number of items drawn.
    int made = 0;
    bool refused = false;    // the failure shown instead of the list
    bool comparison = false; // the old behaviour, not held to the goals
};

// A view in a 600 × 1067 window (scale 0.5), as the app draws a screen.
struct Window
{
    // Members are destroyed from the last to the first: the root item goes before its window, and
    // both before the engine that made the item. The controller is not owned, so callers declare
    // it before their Window and it outlives the view.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;

    bool show(const QByteArray &qml, QObject *controller)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The text comes from memory; the URL only gives the component a base for relative paths
        // and a name in error messages.
        component.setData(qml, QUrl(QStringLiteral("qrc:/bench/View.qml")));
        window = std::make_unique<QQuickWindow>();
        window->resize(600, 1067);
        // The controller is set while the item is being created, so bindings find it from the
        // start. A QML error, or a root that is not a QQuickItem, leaves root null.
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{"controller", QVariant::fromValue(controller)}})));
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        // The parent item only puts the view into the window's scene; the unique_ptr remains its
        // owner.
        root->setParentItem(window->contentItem());
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
};

// Puts the named view into QML that hands it the controller. 1200 x 2134 at scale 0.5 gives 600 x
// 1067, exactly the window, and the top-left origin keeps it at 0,0, where scaling about the
// centre would shift it. The view must be a Koutou type with a controller property.
QByteArray wrapper(const char *view)
{
    return QByteArray(R"(
import QtQuick
import Koutou
Item {
    width: 1200
    height: 2134
    scale: 0.5
    transformOrigin: Item.TopLeft
    property QtObject controller
    )") + view +
           R"( {
        anchors.fill: parent
        controller: parent.controller
    }
}
)";
}

// From the moment a reply's request completes to the frame after the list
// has rows.
struct FirstFrame
{
    // Invalid until the scenario starts it, which is how frames drawn before the reply are told
    // apart.
    QElapsedTimer sinceReply;
    double ms = -1;

    // Looks at each frame swapped and keeps the time of the first one that comes after the reply
    // with listShown true; later frames find ms set and change nothing. The handler holds a
    // pointer to this object, so it must stay where it is while the window draws.
    void watch(QQuickWindow *window, const std::function<bool()> &listShown)
    {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this, listShown] {
            if (ms < 0 && sinceReply.isValid() && listShown()) {
                ms = double(sinceReply.nsecsElapsed()) / 1e6;
            }
        });
    }
};

Result courses(ScriptedHttpServer &server, const char *what, int entries)
{
    Result result{what};
    const QString base = server.baseUrl().toString();
    QJsonArray list;
    for (int i = 0; i < entries; ++i) {
        list.append(QJsonObject{{"id", QStringLiteral("PreA-%1").arg(i)},
                                {"title", QStringLiteral("Lesson %1").arg(i)},
                                {"titleTrans", "课程"},
                                {"summary", "学习打招呼。能说第一句话。"},
                                {"image", QStringLiteral("%1/pic/%2.png").arg(base).arg(i % 5)},
                                {"studyState", i % 3},
                                {"rank", "PreA"}});
    }
    const QByteArray body = QJsonDocument(QJsonObject{{"retCode", 0}, {"courses", list}})
                                .toJson(QJsonDocument::Compact);
    result.replyMiB = double(body.size()) / (1024 * 1024);
    result.parseMs = parseMs(body);
    // The recommended course is answered at once with an error code, so the list request is the
    // only one held and heldCount() reaches 1 for it.
    server.setReply("/logic/course/getRecommendCourse",
                    Reply::json(R"({"retCode":7,"ErrorMsg":"x"})"));
    // Queued before the screen exists, because creating and showing it is what sends the request;
    // nothing below asks for the list.
    server.enqueueReply("/logic/course/getCourseList", Reply::hold());
    CourseHome home;
    Window shown;
    if (!shown.show(wrapper("CourseHomeView"), &home)) {
        return result;
    }
    waitFor([&] { return server.heldCount() == 1; });
    // The body and the JSON it was built from are alive at both readings, so they cancel out and
    // only the growth after the release remains.
    const double before = settledMiB();
    FirstFrame first;
    // A failure ends the wait too, so a refused reply is timed up to the frame that follows it.
    first.watch(shown.window.get(),
                [&] { return home.cards()->rowCount() > 0 || home.load()->isFailed(); });
    // From the reply's completion (its handler first marks the list as
    // no longer pending), not from the loopback transfer of 18 MB.
    QObject::connect(&home, &CourseHome::listPendingChanged, [&] {
        if (!home.isListPending() && !first.sinceReply.isValid()) {
            first.sinceReply.start();
        }
    });
    server.releaseHeld(Reply::json(body));
    waitFor([&] { return first.ms >= 0; });
    result.firstFrameMs = first.ms;
    result.made = home.cards()->rowCount();
    result.refused = home.load()->isFailed();
    result.aboveMiB = settledMiB() - before;
    return result;
}

// The history's request refuses a stored practice past the bound as it
// arrives; the longest it takes is filled here straight from its body.
Result reportRows(int entries)
{
    Result result{"stored practice, 42 000 rows"};
    QJsonArray rows;
    for (int i = 0; i < entries; ++i) {
        rows.append(QJsonObject{{"voiceId", QStringLiteral("S#%1#5").arg(i)},
                                {"en", QStringLiteral("Sentence number %1 of the report.").arg(i)},
                                {"score", 50 + i % 50},
                                {"cn", "一句话"}});
    }
    const QJsonObject record{
        {"scId", "S"},
        {"scType", "DIALOG"},
        {"reportInfo",
         QJsonObject{{"totalScore", 73}, {"pronScore", 70}, {"fluScore", 76}, {"sentInfo", rows}}}};
    const QByteArray body = QJsonDocument(QJsonObject{{"retCode", 0}, {"ReportInfo", record}})
                                .toJson(QJsonDocument::Compact);
    result.replyMiB = double(body.size()) / (1024 * 1024);
    result.parseMs = parseMs(body);
    RecordScene viewer;
    Window shown;
    if (!shown.show(wrapper("RecordSceneView"), &viewer)) {
        return result;
    }
    const double before = settledMiB();
    FirstFrame first;
    // Rows are counted only after updateContent returns, so a frame can match only once the viewer
    // is filled.
    first.watch(shown.window.get(), [&] { return result.made > 0; });
    // Started before the check, so parsing, checking and filling all count towards the first
    // frame.
    first.sinceReply.start();
    // What the history does with the reply: check it, then fill the viewer.
    const auto reply =
        QXReplyCheck::check(body, {QStringLiteral("{0}"), {}, QStringLiteral("{0}"), {}}, lcMine(),
                            {}, {QStringLiteral("ReportInfo")});
    viewer.updateContent(reply.reply.value(QLatin1String("ReportInfo")));
    result.made = viewer.items()->rowCount();
    waitFor([&] { return first.ms >= 0; });
    result.firstFrameMs = first.ms;
    // The checked reply is still in scope here, so its parsed JSON is part of this figure.
    result.aboveMiB = settledMiB() - before;
    return result;
}

// unbounded: the page's request takes a body of any size (as before the
// bound), to compare in the same run.
Result favorites(ScriptedHttpServer &server, QXClientConf &conf, const char *what, int entries,
                 bool unbounded = false)
{
    Result result{what};
    result.comparison = unbounded;
    const QString base = server.baseUrl().toString();
    QJsonArray items;
    for (int i = 0; i < entries; ++i) {
        items.append(QJsonObject{
            {"scId", QStringLiteral("scene-%1").arg(i % 5)},
            {"title", QStringLiteral("场景 %1 At the Coffee Shop").arg(i)},
            {"type", "DIALOG"},
            {"isFavorite", true},
            {"imageURLs", QJsonArray{QStringLiteral("%1/pic/%2.png").arg(base).arg(i % 5)}},
            {"text", ""},
            {"difficult", 1 + i % 5},
            {"times", i % 17},
            {"roles", QJsonArray{"Waiter", "Guest"}}});
    }
    const QByteArray body = QJsonDocument(QJsonObject{{"retCode", 0}, {"SceneInfoItems", items}})
                                .toJson(QJsonDocument::Compact);
    result.replyMiB = double(body.size()) / (1024 * 1024);
    result.parseMs = parseMs(body);
    // Forgets the requests of earlier scenarios, which may have fetched the same pictures, so that
    // the count printed below is this run's alone.
    server.clearRequests();
    server.enqueueReply("/list", Reply::hold());
    ScenePager pager({QStringLiteral("/list"), QStringLiteral("getFavoriteScene"),
                      QStringLiteral("system"), true});
    pager.setUser(conf.QXUserId(), base);
    // The top and bottom of the list, 751 and 1846, repeat the y and height of the grid in GridQml
    // below; change them together.
    pager.setListEdges(751, 751 + 1095);
    if (unbounded) {
        // Zero lifts the limit on the body, and must be set before requestPage sends the request.
        pager.request()->setMaxBodyBytes(0);
    }
    static const char *GridQml = R"(
import QtQuick
import Koutou
Item {
    width: 1200
    height: 2134
    scale: 0.5
    transformOrigin: Item.TopLeft
    property ScenePager controller
    SceneCardGrid {
        x: 30
        y: 751
        width: 1140
        height: 1095
        pager: parent.controller
        screen: parent
    }
}
)";
    Window shown;
    if (!shown.show(GridQml, &pager)) {
        return result;
    }
    pager.requestPage();
    waitFor([&] { return server.heldCount() == 1; });
    const double before = settledMiB();
    FirstFrame first;
    first.watch(shown.window.get(),
                [&] { return pager.cards()->cardCount() > 0 || pager.load()->isFailed(); });
    // The timer starts when the request stops being busy, so the transfer is left out; the isValid
    // test keeps a later request from restarting it.
    QObject::connect(pager.request(), &QXHttpRequest::busyChanged, [&] {
        if (!pager.request()->isBusy() && !first.sinceReply.isValid()) {
            first.sinceReply.start();
        }
    });
    server.releaseHeld(Reply::json(body));
    waitFor([&] { return first.ms >= 0; });
    result.firstFrameMs = first.ms;
    result.made = pager.cards()->cardCount();
    result.refused = pager.load()->isFailed();
    // The first frame's time is already taken, so this second adds to the memory figure only.
    settle(1000); // the pictures come
    result.aboveMiB = settledMiB() - before;
    int pictures = 0;
    for (const auto &request : server.requests()) {
        pictures += request.path.startsWith("/pic/") ? 1 : 0;
    }
    std::printf("favorites: %d picture requests for %d cards\n", pictures, result.made);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    // Both variables must be set before QGuiApplication is constructed, which picks the platform
    // there. The renderer is always the software one, while a platform chosen by the caller is
    // kept.
    qputenv("QT_QUICK_BACKEND", "software");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    AppLook::apply();
    // The app's own lines about the cut replies are expected here.
    QLoggingCategory::setFilterRules(QStringLiteral("koutou.*=false"));

    ScriptedHttpServer server;
    if (!server.start()) {
        return 1;
    }
    QXConstants constants;
    QXClientConf conf;
    conf.setQXLogicServerUrl(server.baseUrl().toString());
    conf.setQXUserId(QStringLiteral("13800138000"));
    conf.updateViewport(QSizeF(600, 1067));
    // Five pictures, to match the i % 5 in the image addresses of the courses and favorites.
    for (int i = 0; i < 5; ++i) {
        Reply reply = Reply::text(picture(i));
        reply.contentType = "image/png";
        server.setReply(QStringLiteral("/pic/%1.png").arg(i).toLatin1(), reply);
    }

    // Just under the bound: about 190 bytes a course, 205 a favorite.
    const Result results[] = {
        courses(server, "course tab, 100 000 courses", Entries),
        courses(server, "course tab, 21 000 courses", 21000),
        reportRows(42000),
        favorites(server, conf, "favorites, 100 000, no bound", Entries, true),
        favorites(server, conf, "favorites, a page of 100 000", Entries),
        favorites(server, conf, "favorites, a page of 19 000", 19000)};
    bool met = true;
    std::printf("%-32s %10s %9s %8s %9s %12s %14s\n", "list", "reply MiB", "parse ms", "made",
                "refused", "above MiB", "first frame ms");
    for (const Result &result : results) {
        // The memory is printed with its sign, since a reading can also fall below the one before.
        std::printf("%-32s %10.1f %9.1f %8d %9s %+12.1f %14.1f\n", result.what, result.replyMiB,
                    result.parseMs, result.made, result.refused ? "yes" : "no", result.aboveMiB,
                    result.firstFrameMs);
        // One missed row is enough to fail the run. Exactly 100 ms still passes, exactly 100 MiB
        // does not, and a time of -1 fails.
        if (!result.comparison) {
            met = met && result.firstFrameMs >= 0 && result.firstFrameMs <= 100 &&
                  result.aboveMiB < 100;
        }
    }
    std::printf("goals (under +100 MiB, first frame within 100 ms): %s\n", met ? "met" : "NOT met");
    // 2 means a goal was missed, which keeps it apart from the 1 returned when the server could
    // not start.
    return met ? 0 : 2;
}
