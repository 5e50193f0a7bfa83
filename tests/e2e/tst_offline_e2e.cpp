#include "CourseHome.h"
#include "CourseItemModel.h"
#include "Hand.h"
#include "KoutouServerProcess.h"
#include "LoadState.h"
#include "Mine.h"
#include "QXLevelTest.h"
#include "Scene.h"
#include "SceneCardModel.h"
#include "SceneListScreen.h"
#include "SceneNodeModel.h"
#include "ScenePager.h"
#include "ServerRig.h"
#include "WindowTour.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The real app in its window, signed in, against a koutou-server that is
// stopped: home says the app is offline, and every tab and list that loads
// shows the failure with "重试" within the time limit; once the server runs
// again, "重试" (pressed by a hand) loads it.
class TestOfflineE2e : public QObject
{
    Q_OBJECT

    // Read at run time, not at static initialisation.
    const QString Failed = LoadState::NetworkFailedText;

    KoutouServerProcess m_server;
    std::unique_ptr<ServerRig> m_rig;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<Hand> m_hand;
    QTemporaryDir m_dataDir;

    bool shows(const QString &text, int timeoutMs = 20000)
    {
        // Within the data requests' 15 s limit, and a margin.
        return m_rig->settle([&] { return m_hand->find(text) != nullptr; }, timeoutMs, false);
    }

    template<class Screen> Screen *screen(const QString &name)
    {
        return qobject_cast<Screen *>(m_rig->router->screens()->find(name));
    }

    // Stops the server, has the hand press what opens a screen (a tab's
    // label, an entry), waits for the screen and its failure; then starts
    // the server and presses "重试".
    void failThenRetry(const QString &step, const QString &opened)
    {
        m_server.stop();
        QVERIFY2(shows(step), qPrintable(step));
        QVERIFY2(m_hand->click(step), qPrintable(m_hand->why()));
        QVERIFY2(m_rig->settle([&] { return m_rig->router->currentDisplayName() == opened; }, 10000,
                               false),
                 qPrintable(m_rig->router->currentDisplayName()));
        QVERIFY2(shows(Failed), qPrintable(step));
        QVERIFY(shows(QStringLiteral("重试")));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(m_hand->click(QStringLiteral("重试")));
    }

    // The personal tab, its record read while the server runs.
    void showLoadedMine()
    {
        m_rig->router->display(QStringLiteral("Mine"));
        auto *mine = screen<Mine>(QStringLiteral("Mine"));
        QVERIFY(mine);
        QVERIFY(m_rig->settle([&] { return !mine->isLoading(); }, 20000, false));
        QVERIFY(!mine->load()->isFailed());
    }

private slots:
    void initTestCase()
    {
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("this build has no koutou-server");
        }
        // The server's port is known, and nothing answers there at first.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_server.stop();
        m_rig = std::make_unique<ServerRig>();
        m_rig->conf.setDataDirectory(m_dataDir.path());
        m_rig->conf.updateViewport(QSizeF(600, 1067));
        m_rig->start(m_server.baseUrl());
        m_rig->router->start();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QQuickWindow *window = loadMainWindow(*m_engine, m_rig->router.get());
        QVERIFY(window);
        window->resize(600, 1067);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, 10000));
        m_hand = std::make_unique<Hand>(window);
    }

    void cleanupTestCase()
    {
        m_hand.reset();
        m_engine.reset();
        m_rig.reset();
    }

    void startsSignedInAndOffline()
    {
        QVERIFY(shows(Failed));
        QVERIFY(shows(QStringLiteral("重试")));
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));
        QCOMPARE(m_rig->conf.QXUserId(), QStringLiteral("13800138000"));
        QVERIFY(!m_rig->conf.hasUserInfo());

        // The personal tab: the failure, and no level or test state it was
        // never told; "重试" with the server back brings the record.
        QVERIFY(m_hand->click(QStringLiteral("我的")));
        QVERIFY(shows(Failed));
        QVERIFY(shows(Mine::UnknownLevelLine));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(m_hand->click(QStringLiteral("重试")));
        auto *mine = screen<Mine>(QStringLiteral("Mine"));
        QVERIFY(mine);
        QVERIFY(m_rig->settle([&] { return mine->levelLine() != Mine::UnknownLevelLine; }, 20000,
                              false));
        QVERIFY(!mine->load()->isFailed());

        // Home still says it could not check the sign-in, until "重试".
        QVERIFY(m_hand->click(QStringLiteral("首页")));
        QVERIFY(shows(Failed));
        QVERIFY(m_hand->click(QStringLiteral("重试")));
        QVERIFY(m_rig->settle([&] { return m_hand->find(Failed) == nullptr; }, 20000, false));
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));
    }

    void library()
    {
        failThenRetry(QStringLiteral("场景"), QStringLiteral("Scene"));
        auto *scene = screen<Scene>(QStringLiteral("Scene"));
        QVERIFY(scene);
        QVERIFY(
            m_rig->settle([&] { return scene->pager()->cards()->cardCount() > 0; }, 20000, false));
        QVERIFY(!scene->pager()->load()->isFailed());
    }

    void courses()
    {
        failThenRetry(QStringLiteral("课程"), QStringLiteral("CourseHome"));
        auto *courses = screen<CourseHome>(QStringLiteral("CourseHome"));
        QVERIFY(courses);
        QVERIFY(m_rig->settle([&] { return courses->cards()->rowCount() > 0; }, 20000, false));
        QVERIFY(m_rig->settle([&] { return m_hand->find(Failed) == nullptr; }, 20000, false));
    }

    void lists_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::newRow("favorites") << "我的收藏"
                                   << "UserFavorite";
        QTest::newRow("history") << "练习记录"
                                 << "UserHistory";
    }
    void lists()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        showLoadedMine();
        failThenRetry(entry, name);
        auto *list = screen<SceneListScreen>(name);
        QVERIFY2(list, qPrintable(m_rig->router->currentDisplayName()));
        QVERIFY(m_rig->settle(
            [&] { return !list->pager()->load()->isFailed() && !list->pager()->isLoading(); },
            20000, false));
        QVERIFY(m_hand->click(QStringLiteral("#backButton")));
    }

    void levelTest()
    {
        showLoadedMine();
        failThenRetry(QStringLiteral("英语水平测试"), QXLevelTest::SceneName);
        auto *test = screen<QXLevelTest>(QXLevelTest::SceneName);
        QVERIFY(test);
        QVERIFY(m_rig->settle([&] { return test->currentType() != 0; }, 20000, false));
        QVERIFY(!test->load()->isFailed());
        QVERIFY(m_hand->click(QStringLiteral("#backButton")));
    }
};

QTEST_MAIN(TestOfflineE2e)
#include "tst_offline_e2e.moc"
