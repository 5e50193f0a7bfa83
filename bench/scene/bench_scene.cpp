// The scene grid on this machine: how long a page of ten detailed cards
// keeps the main thread, the memory of 500 cards with their pictures once
// they have all been scrolled past, and the frame times of a scrolling grid.

#include "AppLook.h"
#include "Figures.h"
#include "ProcessMemory.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "ScenePager.h"
#include "ScenePicture.h"
#include "ScriptedHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

// A statically linked QML plugin is dropped by the linker unless something refers to it; this
// reference keeps it in, so that "import Koutou" in GridQml resolves.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

using Reply = ScriptedHttpServer::Reply;

// The percentiles are asked for as fractions, so 0 gives the minimum and 1 the maximum. The label
// is padded to 44 characters to line the columns up; indented labels show that a figure is a part
// of the one above.
void print(const Figures &figures, const char *what)
{
    std::printf("%-44s n=%-4zu min %7.2f  p50 %7.2f  p99 %7.2f  max %7.2f ms\n", what,
                figures.ms.size(), figures.percentile(0), figures.percentile(0.5),
                figures.percentile(0.99), figures.percentile(1));
}

// Spins this thread's event loop, so whatever the condition waits for can happen on this same
// thread. The condition is tested before any event is handled: one that already holds returns true
// at once. The time limit is only looked at between rounds of events, so a slow handler can
// overrun it.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 60000)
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

// Everything follows from the index, so each run draws the same cards. Index 7 gives "scene-7",
// not a favourite (7 % 3 is 1), difficulty 3 (1 + 7 % 5), 7 times, and the picture path /p/7.png,
// which start() must serve.
QJsonObject summary(int i, const QString &type, const QString &baseUrl)
{
    return QJsonObject{{"scId", QStringLiteral("scene-%1").arg(i)},
                       {"title", QStringLiteral("场景 %1 At the Coffee Shop").arg(i)},
                       {"type", type},
                       {"isFavorite", i % 3 == 0},
                       {"imageURLs", QJsonArray{QStringLiteral("%1/p/%2.png").arg(baseUrl).arg(i)}},
                       {"text", "A: Good morning! What can I get you? B: A cup of tea, please. "
                                "A: Anything else? B: No, thank you."},
                       {"difficult", 1 + i % 5},
                       {"times", i % 17},
                       {"roles", QJsonArray{"Waiter", "Guest"}}};
}

// The grid as the library draws it, in a 600 × 1067 window (scale 0.5).
const char *GridQml = R"(
import QtQuick
import Koutou
Item {
    id: root
    width: 1200
    height: 2134
    scale: 0.5
    transformOrigin: Item.TopLeft
    property ScenePager pager
    Rectangle { anchors.fill: parent; color: Theme.screenBackground }
    SceneCardGrid {
        objectName: "grid"
        x: 30
        y: 751
        width: 1140
        height: 1095
        pager: root.pager
        screen: root
    }
}
)";

// Sets up one grid with its own server, settings, engine and window, so that each measurement
// begins from an empty library. start() must have returned true before frameMs() or nextPage() is
// called. The raw pointers are owned here and deleted in the destructor, ahead of the members they
// depend on.
struct Rig
{
    ScriptedHttpServer server;
    QXConstants constants;
    QXClientConf conf;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *root = nullptr;
    QQuickItem *grid = nullptr;
    ScenePager *pager = nullptr;

    bool start(const QString &type)
    {
        if (!server.start()) {
            return false;
        }
        const QString base = server.baseUrl().toString();
        conf.setQXLogicServerUrl(base);
        conf.setQXUserId(QStringLiteral("13800138000"));
        conf.updateViewport(QSizeF(600, 1067));
        // The handler runs long after start() has returned, so it holds copies of the address and
        // the type, not references to locals.
        server.setHandler("/list", [base, type](const ScriptedHttpServer::Request &request) {
            const int start = request.json().value("start").toInt();
            QJsonArray items;
            // 500 scenes in all.
            for (int i = start; i < std::min(start + 10, 500); ++i) {
                // A start of 490 gives scenes 490 to 499; a start of 500 or more gives an empty
                // list that still carries retCode 0.
                items.append(summary(i, type, base));
            }
            return Reply::json(
                QJsonDocument(QJsonObject{{"retCode", 0}, {"SceneInfoItems", items}}).toJson());
        });
        const QStringList pictures = QDir(QStringLiteral(KOUTOU_SEED_PICTURES))
                                         .entryList({QStringLiteral("*.png")}, QDir::Files);
        for (int i = 0; i < 500; ++i) {
            // The seed files are reused in turn: with 12 of them, card 14 gets the file at
            // position 2. Each card still has a URL of its own.
            QFile file(QStringLiteral(KOUTOU_SEED_PICTURES "/") + pictures.at(i % pictures.size()));
            file.open(QIODevice::ReadOnly);
            // The text reply only carries the bytes here; its content type is replaced on the next
            // line.
            Reply picture = Reply::text(file.readAll());
            picture.contentType = "image/png";
            server.setReply(QStringLiteral("/p/%1.png").arg(i).toLatin1(), picture);
        }

        pager = new ScenePager({QStringLiteral("/list"), QStringLiteral("getRecommendScene"),
                                QStringLiteral("system"), true});
        pager->setUser(conf.QXUserId(), base);
        // These edges repeat the grid's y (751) and height (1095) from GridQml, so a change there
        // has to be made here too.
        pager->setListEdges(751, 751 + 1095);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(GridQml, QUrl(QStringLiteral("qrc:/bench/Grid.qml")));
        window = std::make_unique<QQuickWindow>();
        window->resize(600, 1067);
        // The pager is handed over as an initial property so that it is already set when the
        // grid's binding to root.pager is first evaluated. The caller owns the created object.
        root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"pager", QVariant::fromValue(pager)}}));
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        // This sets the visual parent only; the window does not take ownership, which is why the
        // destructor deletes root.
        root->setParentItem(window->contentItem());
        grid = root->findChild<QQuickItem *>(QStringLiteral("grid"));
        window->show();
        return grid && QTest::qWaitForWindowExposed(window.get());
    }

    // The grid refers to the pager, so the items go first. Both must go while the window and
    // engine still exist, and members are destroyed only after this body. After an early failure
    // in start() the pointers are null and the deletes do nothing.
    ~Rig()
    {
        delete root;
        delete pager;
    }

    // One frame: polish, sync and render, as the window would draw it;
    // beforeRenderMs gets the part before the drawing (items made and laid out).
    double frameMs(double *beforeRenderMs = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        // Stays at -1 if the signal is not emitted during the grab.
        double before = -1;
        // The direct connection runs the lambda at the moment of emission, inside the grab. A
        // queued one would record a later time.
        const auto connection = QObject::connect(
            window.get(), &QQuickWindow::beforeRendering, window.get(),
            [&] { before = double(timer.nsecsElapsed()) / 1e6; }, Qt::DirectConnection);
        // Grabbing draws a whole frame before it returns, so the timing does not depend on when
        // the window would next repaint.
        const QImage frame = window->grabWindow();
        // The lambda refers to locals of this call, so it must not outlive it.
        QObject::disconnect(connection);
        Q_UNUSED(frame);
        if (beforeRenderMs) {
            *beforeRenderMs = before;
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // Waits for the count to grow and for loading to end, so the next request starts from a
    // settled pager. With no scenes left the count cannot grow, and the call returns false only
    // after the full 60 seconds.
    bool nextPage()
    {
        const int before = pager->cards()->cardCount();
        pager->requestPage();
        return waitFor([&] { return pager->cards()->cardCount() > before && !pager->isLoading(); });
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // Both variables must be set before the application object and the first window exist. The
    // renderer is forced, while a platform chosen by the caller is respected.
    qputenv("QT_QUICK_BACKEND", "software");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    AppLook::apply();

    // 1. A page of ten detailed (text) cards: the reply's handling on the
    // main thread, and the first frame that shows them.
    {
        // The block's end tears this rig down before the second one is built for the memory
        // figures.
        Rig rig;
        if (!rig.start(QStringLiteral("TEXT"))) {
            return 1;
        }
        Figures handling;
        Figures firstFrame;
        Figures plainFrame;
        Figures itemsMade;
        QElapsedTimer handler;
        // The clock starts when the request stops being busy and is read at page_received, so the
        // time spent waiting for the server is left out.
        QObject::connect(rig.pager->request(), &QXHttpRequest::busyChanged, [&] {
            if (!rig.pager->request()->isBusy()) {
                handler.start();
            }
        });
        QObject::connect(rig.pager, &ScenePager::page_received,
                         [&] { handling.add(double(handler.nsecsElapsed()) / 1e6); });
        double coldFrame = 0;
        double coldItems = 0;
        for (int round = 0; round < 40; ++round) {
            rig.pager->reload();
            waitFor(
                [&] { return rig.pager->cards()->cardCount() == 10 && !rig.pager->isLoading(); });
            double before = 0;
            const double frame = rig.frameMs(&before);
            // The grid's first page makes its views; every reload after it
            // (the library reloads each time it is shown) hands them on.
            if (round == 0) {
                // The first round is kept apart so that its one-off cost does not distort the
                // percentiles: 40 rounds give 39 reload samples.
                coldFrame = frame;
                coldItems = before;
            } else {
                firstFrame.add(frame);
                itemsMade.add(before);
            }
            // Drawn straight after the other frame with no events handled between, as the baseline
            // to compare it with.
            plainFrame.add(rig.frameMs());
        }
        std::printf("A page of 10 detailed cards (goal: main thread <= 8 ms)\n");
        print(handling, "  reply handled, cards made and filled");
        std::printf("  first frame of a new grid: %.2f ms, of which views made and laid out "
                    "%.2f ms\n",
                    coldFrame, coldItems);
        print(firstFrame, "  first frame with the new cards (reload)");
        print(itemsMade, "    of which views made and laid out");
        print(plainFrame, "  the next frame (nothing new)");
    }

    // 2 and 3. 500 image cards with the seed pictures: memory once they are
    // all loaded and scrolled past; frame times while the grid scrolls.
    {
        Rig rig;
        if (!rig.start(qEnvironmentVariable("BENCH_SCENE_KIND", QStringLiteral("DIALOG")))) {
            return 1;
        }
        // Drawn before the baseline is read, so that what the first frame allocates is not charged
        // to the cards.
        rig.frameMs();
        // The condition never holds, which makes this a 300 ms pause with events handled.
        waitFor([] { return false; }, 300);
        const double empty = residentMiB();
        // The grid itself may ask for the first page: its end panel is in
        // view while it is empty.
        for (int page = 0; rig.pager->cards()->cardCount() < 500; ++page) {
            if (!rig.nextPage()) {
                std::fprintf(stderr, "page %d never came\n", page);
                return 1;
            }
        }
        // A timeout does not stop the run; it is reported as "(NOT all)" beside the number of
        // cards that have their picture.
        const bool pictures = waitFor(
            [&] {
                const QList<SceneCard *> cards = rig.pager->cards()->cards();
                return std::all_of(cards.begin(), cards.end(),
                                   [](SceneCard *card) { return card->hasPicture(); });
            },
            30000);
        const double loaded = residentMiB();
        int withPicture = 0;
        for (SceneCard *card : rig.pager->cards()->cards()) {
            withPicture += card->hasPicture() ? 1 : 0;
        }

        Figures scrolling;
        const double end = rig.grid->property("contentHeight").toDouble() - rig.grid->height();
        // A brisk flick: 40 design units (20 pixels) a frame, top to bottom and back.
        for (int pass = 0; pass < 2; ++pass) {
            for (double y = 0; y <= end; y += 40) {
                // The position is set directly, so every step covers the same distance however
                // long a frame takes. With an end of 100 the first pass visits 0, 40, 80 and the
                // second 100, 60, 20.
                rig.grid->setProperty("contentY", pass == 0 ? y : end - y);
                scrolling.add(rig.frameMs());
            }
            std::printf("  after scrolling pass %d: %.1f MiB\n", pass + 1, residentMiB());
        }
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions pending, so they are run explicitly; otherwise
        // discarded objects would count as memory in use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double scrolled = residentMiB();
        // The card views the grid holds (on the screen or kept to be handed on).
        int cardViews = 0;
        // A std::function, because the lambda has to call itself.
        const std::function<void(QQuickItem *)> countViews = [&](QQuickItem *item) {
            // QML types' class names carry a suffix: SceneCardFrame_QMLTYPE_12.
            for (const QMetaObject *type = item->metaObject(); type; type = type->superClass()) {
                // Compares the 14 letters of the name without the suffix. Walking up the
                // superclasses also finds types derived from the card frame, and returning at a
                // match keeps anything nested inside a card from being counted.
                if (qstrncmp(type->className(), "SceneCardFrame", 14) == 0) {
                    ++cardViews;
                    return;
                }
            }
            for (QQuickItem *child : item->childItems()) {
                countViews(child);
            }
        };
        countViews(rig.grid);
        // What the allocator keeps for later beside what is in use.
        malloc_trim(0);
        const double trimmed = residentMiB();
        rig.engine.collectGarbage();
        // Collected objects may be waiting for deferred deletion, so that queue is emptied before
        // memory is trimmed and read again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        malloc_trim(0);
        const double collected = residentMiB();
        std::printf("%d image cards, %d with their picture%s (goal: <= 60 MiB above the empty "
                    "library)\n",
                    rig.pager->cards()->cardCount(), withPicture, pictures ? "" : " (NOT all)");
        std::printf("  resident memory: empty %.1f MiB, loaded %.1f MiB (+%.1f), scrolled "
                    "%.1f MiB (+%.1f); decoded pictures kept %.1f MiB\n",
                    empty, loaded, loaded - empty, scrolled, scrolled - empty,
                    double(ScenePicture::cacheBytes()) / 1048576.0);
        std::printf("  after giving the allocator's free memory back: %.1f MiB (+%.1f); after "
                    "a garbage collection of the views' script objects: %.1f MiB (+%.1f)\n",
                    trimmed, trimmed - empty, collected, collected - empty);
        std::printf("  card views alive after scrolling: %d\n", cardViews);
        std::printf("Scrolling the grid of 500 cards (goal: p99 <= 16.7 ms offscreen)\n");
        print(scrolling, "  frame (40 units a frame)");
    }
    // The goals are only printed; missing one does not change the exit status.
    return 0;
}
