#include "AppLook.h"
#include "CommandBar.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "SceneNode.h"
#include "SceneNodeModel.h"
#include "ViewSelfTest.h"
#include "appmain.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The root view and every screen's view, loaded offscreen: any QML warning
// fails.
class TestQmlViews : public QObject
{
    Q_OBJECT

    struct Window
    {
        QXConstants constants;
        QXClientConf conf;
        std::unique_ptr<appmain> router;
        std::unique_ptr<QQmlApplicationEngine> engine;
        QQuickWindow *window = nullptr;

        explicit Window(ScreenFactory screens = appmain::defaultScreens())
        {
            conf.setQXLogicServerUrl(QStringLiteral("http://127.0.0.1:1"));
            conf.updateViewport(QSizeF(600, 1067));
            router = std::make_unique<appmain>(&conf, nullptr, std::move(screens), &constants);
            router->start();
            engine = std::make_unique<QQmlApplicationEngine>();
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
            QSignalSpy finished(&test, &ViewSelfTest::finished);
            test.start();
            if (!finished.wait(20000)) {
                return -1;
            }
            return finished.first().at(0).toInt();
        }

        // The screen views the window has loaded, in the item tree.
        QList<QQuickItem *> screenViews() const
        {
            QList<QQuickItem *> views;
            QList<QQuickItem *> pending{window->contentItem()};
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeFirst();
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
            QCOMPARE(visible, 1);
        }
        QCOMPARE(ViewSelfTest::warningCount(), before);
    }

    void aBrokenViewIsCounted()
    {
        ScreenFactory screens = appmain::defaultScreens();
        screens.add(QStringLiteral("Broken"), QStringLiteral("qrc:/Koutou/nowhere/BrokenView.qml"),
                    ScreenFactory::Lifetime::Kept,
                    [](appmain &main) { return new SceneNode(&main); });
        Window w(std::move(screens));
        QVERIFY(w.window);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("BrokenView.qml")));
        QVERIFY(w.selfTest() > 0);
    }
};

QTEST_MAIN(TestQmlViews)
#include "tst_qmlviews.moc"
