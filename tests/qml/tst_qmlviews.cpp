/*
 * Drives the app's QML window from C++ under Qt Test and checks what the user would see. Each test
 * builds its own Window, which wires configuration, router and QML engine together, then acts
 * through the router, the controllers or simulated input. Results are read back from the item
 * tree, from controller state and from grabbed pixels. Warnings are counted process-wide, so tests
 * take the count first and compare it afterwards. The one-time setup applies the look and starts
 * the watching before the first Window exists.
 */
#include "AppLook.h"
#include "CommandBar.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHhome.h"
#include "QXLogin.h"
#include "QXLoginVerify.h"
#include "SceneNode.h"
#include "SceneNodeModel.h"
#include "ScreenCatalog.h"
#include "ScreenshotCapture.h"
#include "TextTopicPopup.h"
#include "ViewRenderer.h"
#include "ViewSelfTest.h"
#include "appmain.h"

#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The root view and every screen's view, loaded offscreen: any QML warning
// fails.
class TestQmlViews : public QObject
{
    Q_OBJECT

    struct Window
    {
        // Declaration order matters: the router is given pointers to conf and constants, and
        // members are destroyed in reverse, so both must stay declared above it.
        QXConstants constants;
        QXClientConf conf;
        std::unique_ptr<appmain> router;
        std::unique_ptr<QQmlApplicationEngine> engine;
        // Belongs to the engine, and stays null when Main.qml fails to load or its root is not a
        // window. Tests check it before anything else.
        QQuickWindow *window = nullptr;

        explicit Window(ScreenFactory screens = ScreenCatalog::screens())
        {
            // A loopback address with a port nobody serves makes requests fail locally instead of
            // reaching a real server.
            conf.setQXLogicServerUrl(QStringLiteral("http://127.0.0.1:1"));
            conf.updateViewport(QSizeF(600, 1067));
            router = std::make_unique<appmain>(&conf, nullptr, std::move(screens), &constants);
            router->start();
            engine = std::make_unique<QQmlApplicationEngine>();
            engine->addImportPath(QStringLiteral("qrc:/"));
            // Initial properties are applied while the root object is being created, so they must
            // be set before load().
            engine->setInitialProperties(
                {{QStringLiteral("router"), QVariant::fromValue(router.get())}});
            engine->load(QUrl(QStringLiteral("qrc:/Koutou/Main.qml")));
            if (!engine->rootObjects().isEmpty()) {
                window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
            }
        }
        ~Window()
        {
            engine.reset(); // views go before their controllers
        }

        // Runs the self-test of every view; the number of QML warnings.
        int selfTest()
        {
            ViewSelfTest test(*router, window);
            // The spy must be connected before start(), or an emission could go unrecorded.
            QSignalSpy finished(&test, &ViewSelfTest::finished);
            test.start();
            if (!finished.wait(20000)) {
                // A timeout gives -1, which fails both kinds of caller: one expects no difference
                // from a count that is zero or more, the other a number above zero.
                return -1;
            }
            return finished.first().at(0).toInt();
        }

        // The screen views the window has loaded, in the item tree.
        QList<QQuickItem *> screenViews() const
        {
            QList<QQuickItem *> views;
            // Breadth-first walk from the content item. Hidden items are included, so views of
            // screens not on display are found too.
            QList<QQuickItem *> pending{window->contentItem()};
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeFirst();
                // An item without a "controller" property yields an invalid QVariant, whose value
                // is a null pointer, so plain items are passed over. Their children are still
                // searched, and so are those of a match.
                if (item->property("controller").value<SceneNode *>()) {
                    views.append(item);
                }
                pending.append(item->childItems());
            }
            return views;
        }
    };

private slots:
    void initTestCase()
    {
        AppLook::apply();
        ViewSelfTest::watchWarnings();
    }

    void everyViewLoadsWithoutWarnings()
    {
        Window w;
        QVERIFY(w.window);
        const int before = ViewSelfTest::warningCount();
        QCOMPARE(w.selfTest() - before, 0);
        QVERIFY2(ViewSelfTest::warningCount() == before,
                 qPrintable(ViewSelfTest::warnings().join(QLatin1Char('\n'))));

        // Every screen the router made has its view, drawn with it as controller.
        const QList<QQuickItem *> views = w.screenViews();
        // Equal sizes catch a screen whose view did not load as well as one that was given two.
        QCOMPARE(views.size(), w.router->screens()->count());
        for (QQuickItem *view : views) {
            auto *node = view->property("controller").value<SceneNode *>();
            QCOMPARE(view->isVisible(), node->isVisible());
        }
    }

    void tabsShowTheirScreens()
    {
        Window w;
        QVERIFY(w.window);
        w.window->show();
        const int before = ViewSelfTest::warningCount();
        for (int tab = 0; tab < 4; ++tab) {
            w.router->commandBar()->pressTab(tab);
            QVERIFY(QTest::qWaitForWindowExposed(w.window));
            // Gathered again after each press, so a view loaded by that press is included.
            const QList<QQuickItem *> views = w.screenViews();
            int visible = 0;
            for (QQuickItem *view : views) {
                if (view->isVisible()) {
                    ++visible;
                    QCOMPARE(
                        view->property("controller").value<SceneNode *>()->name(),
                        CommandBar::sceneNameOf(static_cast<CommandBar::ACTIVE_MAIN_SCENE>(tab)));
                }
            }
            // The name check above runs just for visible views and would pass with none; this
            // count rules out both an empty window and two screens showing at once.
            QCOMPARE(visible, 1);
        }
        QCOMPARE(ViewSelfTest::warningCount(), before);
    }

    void singletonsAreTheProcessWideObjects()
    {
        Window w;
        QVERIFY(w.window);
        // Changed on the C++ objects after the window has loaded, so the probe can read these
        // values only if the QML singletons are these same objects.
        w.conf.updateViewport(QSizeF(720, 1280));
        w.constants.setStatusBarHeight(75);
        QQmlComponent component(w.engine.get());
        component.setData("import QtQuick\nimport Koutou\nQtObject {"
                          " property real scale: QXClientConf.QXScele;"
                          " property int bar: QXConstants.STATUS_BAR_HEIGHT }",
                          QUrl());
        // The caller owns what create() returns. It is null when the inline source has an error,
        // and the next check then prints that error.
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));
        // A width of 720 gives 0.6, that is 720 / 1200. QCOMPARE compares doubles with a
        // tolerance, so rounding does no harm.
        QCOMPARE(probe->property("scale").toDouble(), 0.6);
        QCOMPARE(probe->property("bar").toInt(), 75);
    }

    void screenshotShowsTheActiveTab()
    {
        QTemporaryDir dir;
        Window w;
        QVERIFY(w.window);
        w.router->commandBar()->pressTab(CommandBar::COURSE);
        const QString file = dir.filePath(QStringLiteral("course.png"));
        ScreenshotCapture capture(w.window, file, 0);
        QSignalSpy finished(&capture, &ScreenshotCapture::finished);
        capture.start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), true);

        const QImage shot(file);
        QCOMPARE(shot.size(), QSize(600, 1067));
        // The tab bar is white over the screen's grey; the focused course icon
        // (third quarter) is green, the others grey.
        QCOMPARE(shot.pixelColor(3, 1060), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(3, 400), QColor(0xF4, 0xF7, 0xF6));
        // Counts the green pixels in one tab's quarter of the bar: 600 pixels over four tabs is
        // 150 each, so the quarters start at 0, 150, 300 and 450. Rows 923 to 1006 are scanned.
        const auto greenIn = [&shot](int left) {
            int green = 0;
            for (int x = left; x < left + 150; ++x) {
                for (int y = 1067 - 144; y < 1067 - 60; ++y) {
                    const QColor c = shot.pixelColor(x, y);
                    // The comparison adds 1 or 0. White and greys have equal channels, so they
                    // cannot have green above 150 and red below 80 together.
                    green += c.green() > 150 && c.red() < 80 && c.blue() < 160;
                }
            }
            return green;
        };
        QVERIFY(greenIn(300) > 200);
        QCOMPARE(greenIn(0), 0);
        QCOMPARE(greenIn(150), 0);
        QCOMPARE(greenIn(450), 0);
    }

    // The topic popup is a window over the scaled screen: it is scaled once,
    // by its own factor, to the window's width.
    void topicPopupIsScaledOnce_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(600, 1067);
        QTest::newRow("desktop") << QSize(1200, 1600);
    }

    void topicPopupIsScaledOnce()
    {
        QFETCH(QSize, size);
        Window w;
        QVERIFY(w.window);
        w.window->resize(size);
        // The configuration is told the new size explicitly, so that scale and left margin match
        // the resized window before they are read below.
        w.conf.updateViewport(QSizeF(size));
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        w.router->commandBar()->pressTab(CommandBar::HOME);
        auto *home = qobject_cast<QXHhome *>(w.router->getSceneNodeByName("QxHome"));
        QVERIFY(home);
        // The window's view is made on this first opening.
        const int warningsBefore = ViewSelfTest::warningCount();
        home->pressTopicEntry();
        const double s = w.conf.QXScele();
        const double left = w.conf.contentLeft();
        // The panel spans 60 to 1140 units across, from 600 units down, in
        // the window's column.
        const auto at = [s, left](double x, double y) {
            return QPoint(int(left + x * s), int(y * s));
        };
        // Grabs the window afresh on every call, so the retrying check below sees the popup as
        // soon as it is drawn.
        const auto isPanel = [&w](QPoint p) {
            return w.window->grabWindow().pixelColor(p) == QColor(Qt::white);
        };
        QTRY_VERIFY_WITH_TIMEOUT(isPanel(at(600, 640)), 5000);
        saveViewShot(w.window->grabWindow(),
                     QStringLiteral("home-topic-popup-%1").arg(size.width()));
        // This point and the next lie 15 units inside the left and right edges; the three after
        // them lie 20 units outside the sides and 40 above the top. At a scale of 0.5, a panel
        // scaled twice would end at 285 pixels, while the point at 1125 units is at 562, so the
        // check would fail.
        QVERIFY(isPanel(at(75, 1420)));
        QVERIFY(isPanel(at(1125, 640)));
        QVERIFY(!isPanel(at(40, 900)));
        QVERIFY(!isPanel(at(1160, 900)));
        QVERIFY(!isPanel(at(600, 560)));
        QVERIFY2(ViewSelfTest::warningCount() == warningsBefore,
                 qPrintable(ViewSelfTest::warnings().join(QLatin1Char('\n'))));
    }

    // The phone-number screen from the keyboard and the pointer: the number
    // typed, the agreement ticked and the button pressed send the request
    // (here to a port where nothing listens, so the error panel shows).
    void phoneNumberScreenTakesTheKeysAndTaps()
    {
        Window w;
        QVERIFY(w.window);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        w.router->display("QXLogin");
        auto *login = qobject_cast<QXLogin *>(w.router->getSceneNodeByName("QXLogin"));
        QVERIFY(login);
        w.window->requestActivate();
        // Keys sent to the window go to its focus item, so typing has to wait until a text input
        // holds the focus.
        QTRY_VERIFY_WITH_TIMEOUT(w.window->activeFocusItem() &&
                                     w.window->activeFocusItem()->inherits("QQuickTextInput"),
                                 5000);
        // Ten digits, one short of a full number. Iterating a QByteArray leaves out the
        // terminating zero that a plain string literal would also yield.
        for (const char digit : QByteArrayLiteral("1380013800")) {
            QTest::keyClick(w.window, digit);
        }
        QVERIFY(!login->isGetCodeEnabled());
        QTest::keyClick(w.window, Qt::Key_0);
        QCOMPARE(login->phoneText(), QStringLiteral("13800138000"));
        QVERIFY(login->isGetCodeEnabled());

        // Finds the first visible item with the name and returns its centre in window coordinates.
        // If there is none, the point is outside the window, the click hits nothing and the check
        // after it fails.
        const auto centreOf = [&w](const char *name) {
            QList<QQuickItem *> pending{w.window->contentItem()};
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeFirst();
                if (item->objectName() == QLatin1String(name) && item->isVisible()) {
                    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2))
                        .toPoint();
                }
                pending.append(item->childItems());
            }
            return QPoint(-1, -1);
        };
        // Pressed before the agreement is ticked, the button brings up the notice; ticking the box
        // then takes it away.
        QTest::mouseClick(w.window, Qt::LeftButton, {}, centreOf("getCodeButton"));
        QVERIFY(login->isNoticeVisible());
        QTest::mouseClick(w.window, Qt::LeftButton, {}, centreOf("agreementTickBox"));
        QVERIFY(login->isAgreed());
        QVERIFY(!login->isNoticeVisible());
        // Must be registered before the click that causes it. The text has to match exactly,
        // spelling included, and the test fails if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg,
                             "##server failed to handle getVefiryCode request,error");
        // The busy ring is made on this first request.
        const int warningsBefore = ViewSelfTest::warningCount();
        QTest::mouseClick(w.window, Qt::LeftButton, {}, centreOf("getCodeButton"));
        // Checked straight after the click, before the event loop can deliver the failure that
        // ends the request.
        QVERIFY(login->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(login->isErrorVisible(), 10000);
        QVERIFY2(ViewSelfTest::warningCount() == warningsBefore,
                 qPrintable(ViewSelfTest::warnings().join(QLatin1Char('\n'))));
        QCOMPARE(login->errorText(), QXLogin::NetworkError);
        saveViewShot(w.window->grabWindow(), QStringLiteral("sign-in-error"));
    }

    // Keys typed on the code screen go box by box, digits only.
    void codeBoxesTakeTheKeys()
    {
        Window w;
        QVERIFY(w.window);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto *verify = qobject_cast<QXLoginVerify *>(w.router->createScreen("QXLoginVerify"));
        QVERIFY(verify);
        // The number is handed over before the screen is displayed.
        verify->updatePhoneNumber(QStringLiteral("13912345678"));
        w.router->display(verify->name());
        w.window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(w.window->activeFocusItem() &&
                                     w.window->activeFocusItem()->inherits("QQuickTextInput"),
                                 5000);
        QTest::keyClick(w.window, Qt::Key_4);
        QTest::keyClick(w.window, Qt::Key_A);
        QTest::keyClick(w.window, Qt::Key_7);
        // The letter typed between the digits is dropped without using up a box, so 4 and 7 end up
        // side by side.
        QTRY_COMPARE_WITH_TIMEOUT(verify->boxes(), (QStringList{"4", "7", "", ""}), 5000);
        // Boxes count from zero: with 0 and 1 filled, the focus is on the third.
        QCOMPARE(verify->focusedBox(), 2);
        saveViewShot(w.window->grabWindow(), QStringLiteral("code-screen"));
    }

    void aBrokenViewIsCounted()
    {
        ScreenFactory screens = ScreenCatalog::screens();
        // Adds one screen to the full catalog whose view URL names no existing resource, so
        // loading it has to produce a warning.
        screens.add(QStringLiteral("Broken"), QStringLiteral("qrc:/Koutou/nowhere/BrokenView.qml"),
                    ScreenFactory::Lifetime::Kept,
                    [](appmain &main) { return new SceneNode(&main); });
        Window w(std::move(screens));
        QVERIFY(w.window);
        // The pattern needs to match just part of the warning. It also requires one: without a
        // matching message the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("BrokenView.qml")));
        QVERIFY(w.selfTest() > 0);
    }
};

QTEST_MAIN(TestQmlViews)
#include "tst_qmlviews.moc"
