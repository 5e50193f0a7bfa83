/*
 * The tests show the weak sounds screen in a real window over a scripted server, click its
 * controls and check the models, the visible items and the requests sent. init() sets a good reply
 * for both of the screen's paths, and a test replaces one before the screen is opened or loads
 * again. Opened bundles the rig, QML engine, screen and view, whose order of creation and
 * destruction matters; the two tests that start from home or the personal tab build the same parts
 * locally. Items are found by object name, and checks that depend on the view catching up use the
 * QTRY macros.
 */
#include "MineRig.h"
#include "LoadState.h"
#include "Mine.h"
#include "ProgressModel.h"
#include "Hand.h"
#include "ShownView.h"
#include "ViewRenderer.h"
#include "WeakSoundModel.h"
#include "WeakSounds.h"

#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked QML plugin so that the linker keeps it and its types are
// registered; the qrc import path used below relies on that.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// "我的发音" over a scripted server: what each kind of reply shows, and what
// each control does when pressed in a real window.
class TestWeakSounds : public QObject
{
    Q_OBJECT

    ScriptedHttpServer m_server;

    static inline const QByteArray WeakPath = "/logic/user/getWeakSounds";
    static inline const QByteArray ProgressPath = "/logic/user/getProgress";

    // Builds one entry as the server sends it. The drill's id comes from the issue with
    // underscores turned into hyphens, so l_r gives sound-drill-l-r, the id that presses_data()
    // expects in the scene request. The practices are fixed at 2, which is where the second number
    // in theRowsInOrder() comes from.
    static QJsonObject sound(const QString &issue, const QString &name, int count,
                             const QString &trend, const QString &example)
    {
        QString drill = QStringLiteral("sound-drill-") + issue;
        drill.replace('_', '-');
        return {{"issue", issue},   {"name", name},     {"count", count},
                {"practices", 2},   {"lastAt", 1767000000}, {"example", example},
                {"tip", "tip"},     {"trend", trend},   {"recentRate", 0.1},
                {"previousRate", 0.2}, {"drillId", drill}};
    }
    // The order matters: th is row 0 and l_r is row 1, and the control names with _0 and _1 in
    // presses_data() count on it.
    static QByteArray twoSounds()
    {
        return MineRig::json(
            {{"retCode", 0},
             {"weakSounds", QJsonArray{sound("th", "th 咬舌音", 3, "better", "with"),
                                       sound("l_r", "l 和 r", 1, "worse", "light")}}});
    }
    // The two part scores lie 5 below and 5 above the total, so a total of 61 comes with 56 and 66
    // and the three chart lines do not cover one another.
    static QJsonObject day(const QString &date, double total)
    {
        return {{"date", date}, {"practices", 1}, {"total", total}, {"pron", total - 5},
                {"flu", total + 5}};
    }
    // The dates leave gaps and cross a year's end, so the days are neither consecutive nor within
    // one year.
    static QByteArray threeDays()
    {
        return MineRig::json({{"retCode", 0},
                              {"days", QJsonArray{day("2026-12-30", 61), day("2027-01-01", 70),
                                                  day("2027-01-03", 82.5)}}});
    }

    // Gives the first match or null. List rows and other late items may not exist yet, so callers
    // waiting for one repeat the search instead of keeping an early result.
    static QQuickItem *named(QQuickItem *root, const QString &name)
    {
        const QList<QQuickItem *> found =
            itemsUnder(root, [&](QQuickItem *item) { return item->objectName() == name; });
        return found.isEmpty() ? nullptr : found.first();
    }

    // The screen opened from the personal tab, its view shown in a window.
    struct Opened
    {
        // First member, so it is built before the engine and view and destroyed after them.
        MineRig rig;
        // After the rig: the views' configuration singleton is the rig's.
        QQmlEngine engine;
        // Discarded when the screen is left, so it may not be used after a press that leads
        // elsewhere.
        WeakSounds *screen = nullptr;
        std::unique_ptr<ShownView> view;

        explicit Opened(ScriptedHttpServer &server) : rig(server)
        {
            engine.addImportPath(QStringLiteral("qrc:/"));
            // The personal tab is shown first so that the back button has it to return to. If the
            // screen cannot be created, the view stays null and settled() reports false.
            rig.router->display(QXConstants::QXMINE_SCENE_NAME);
            screen = qobject_cast<WeakSounds *>(rig.router->createScreen(WeakSounds::SceneName));
            if (screen) {
                rig.router->display(screen->name());
                // Leaving discards the screen: its view goes first, as in the app.
                QObject::connect(screen, &SceneNode::visibleChanged, screen, [this] {
                    if (!screen->isVisible()) {
                        // The change of visibility can come from a click that the view is still
                        // handling, and destroying the view there would delete items whose
                        // handlers are running. The queued call puts it off until control is back
                        // in the event loop; with the engine as its context, it is dropped if the
                        // engine goes first.
                        QMetaObject::invokeMethod(
                            &engine, [this] { view.reset(); }, Qt::QueuedConnection);
                    }
                });
                view = std::make_unique<ShownView>(engine, WeakSounds::ViewPath, screen,
                                                   QSize(1200, 2134));
            }
        }
        // The tests of the pointers come first and end the expression early, so a screen that was
        // not created or a view that did not load gives false without a wait.
        bool settled()
        {
            return screen && view && view->item() &&
                   QTest::qWaitFor([&] { return !screen->isLoading(); }, 30000);
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
    }
    void init()
    {
        m_server.clearRequests();
        m_server.setReply(WeakPath, ScriptedHttpServer::Reply::json(twoSounds()));
        m_server.setReply(ProgressPath, ScriptedHttpServer::Reply::json(threeDays()));
    }

    // The screen counts as empty only when both lists came and hold nothing; three days without
    // sounds are not empty. A failed sounds reply does not take the days with it, which is why
    // most failure rows still expect three. A reason given by the server is shown in place of the
    // general text.
    void replies_data()
    {
        QTest::addColumn<ScriptedHttpServer::Reply>("weak");
        QTest::addColumn<ScriptedHttpServer::Reply>("progress");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("empty");
        using R = ScriptedHttpServer::Reply;
        const QByteArray none = MineRig::json({{"retCode", 0}, {"weakSounds", QJsonArray{}}});
        const QByteArray noDays = MineRig::json({{"retCode", 0}, {"days", QJsonArray{}}});
        QTest::newRow("sounds and days") << R::json(twoSounds()) << R::json(threeDays()) << 2 << 3
                                         << QString() << false;
        QTest::newRow("nothing judged yet")
            << R::json(none) << R::json(noDays) << 0 << 0 << QString() << true;
        QTest::newRow("days without sounds")
            << R::json(none) << R::json(threeDays()) << 0 << 3 << QString() << false;
        QTest::newRow("the server's reason")
            << R::json(MineRig::json(
                   {{"retCode", 2}, {"errorMsg", "用户不存在"}, {"weakSounds", QJsonArray{}}}))
            << R::json(threeDays()) << 0 << 3 << QStringLiteral("用户不存在") << false;
        QTest::newRow("network down") << R::drop() << R::drop() << 0 << 0
                                      << LoadState::NetworkFailedText << false;
        QTest::newRow("not JSON") << R::text("<html>") << R::json(threeDays()) << 0 << 3
                                  << LoadState::BrokenReplyText << false;
        QTest::newRow("list of the wrong type")
            << R::json(MineRig::json({{"retCode", 0}, {"weakSounds", "th"}}))
            << R::json(threeDays()) << 0 << 3 << LoadState::BrokenReplyText << false;
        // Of the three entries, one has a number as its issue and one is not an object, so a
        // single row remains; its empty example does not count against it.
        QJsonArray mixed{QJsonObject{{"issue", 5}}, "th", sound("th", "th 咬舌音", 3, "new", "")};
        // Two of the five days remain. One has no real date, one is dated before the entry ahead
        // of it, and one has a total of 140. The last entry shares its date with that third one
        // and must still be taken.
        QJsonArray badDays{day("2027-01-02", 70), day("yesterday", 70), day("2027-01-01", 90),
                           day("2027-01-03", 140), day("2027-01-03", 80)};
        QTest::newRow("entries of the wrong shape skipped")
            << R::json(MineRig::json({{"retCode", 0}, {"weakSounds", mixed}}))
            << R::json(MineRig::json({{"retCode", 0}, {"days", badDays}})) << 1 << 2 << QString()
            << false;
    }

    void replies()
    {
        QFETCH(ScriptedHttpServer::Reply, weak);
        QFETCH(ScriptedHttpServer::Reply, progress);
        QFETCH(int, rows);
        QFETCH(int, days);
        QFETCH(QString, failure);
        QFETCH(bool, empty);
        m_server.setReply(WeakPath, weak);
        m_server.setReply(ProgressPath, progress);
        Opened opened(m_server);
        QVERIFY(opened.settled());
        // A reference into the rig's screen; nothing in this test leaves the screen, so it stays
        // valid to the end.
        WeakSounds &screen = *opened.screen;
        QCOMPARE(screen.sounds()->rowCount(), rows);
        QCOMPARE(screen.progress()->rowCount(), days);
        QCOMPARE(screen.failureText(), failure);
        QCOMPARE(screen.isEmpty(), empty);
        // Each request names the learner signed in.
        QCOMPARE(m_server.requests(WeakPath).first().json().value("userId").toString(),
                 MineRig::Learner);

        QQuickItem *root = opened.view->item();
        QCOMPARE(named(root, "weakSoundsFailure")->isVisible(), !failure.isEmpty());
        QCOMPARE(named(root, "weakSoundsEmpty")->isVisible(), empty);
        // The spinner has to exist but be hidden: named() finds items whether they are visible or
        // not, so visibility is asked separately.
        QVERIFY(!named(root, "weakSoundsSpinner")->isVisible());
        if (screen.isLoaded() && !empty) {
            QVERIFY(named(root, "weakSoundsList")->isVisible());
            // The chart may be created a little after the reply, so its presence is waited for
            // before it is used.
            QTRY_COMPARE(named(root, "weakSoundsChart") != nullptr, true);
            QQuickItem *chart = named(root, "weakSoundsChart");
            QCOMPARE(chart->isVisible(), days > 0);
            // The chart's series take the model's days.
            for (const char *series : {"totalSeries", "pronSeries", "fluSeries"}) {
                // The chart's series are not visual items, so the search by object name cannot
                // find them. They are looked up by QML id in the context of the root item instead.
                QObject *line = qmlContext(root)->objectForName(QLatin1String(series));
                QVERIFY(line);
                // Also checked when there are no days: the chart is then hidden and its series
                // must hold no points.
                QTRY_COMPARE(line->property("count").toInt(), days);
            }
        }
        // The chart paints in the frame after its points arrive.
        QTest::qWait(300);
        saveViewShot(opened.view->window().grabWindow(),
                     QStringLiteral("weaksounds-") + QTest::currentDataTag());
    }

    // Checks the texts that the roles make out of the raw entry: count 3 and practices 2 become
    // one line, and the trend key becomes the wording of trendText().
    void theRowsInOrder()
    {
        Opened opened(m_server);
        QVERIFY(opened.settled());
        const WeakSoundModel *model = opened.screen->sounds();
        const QModelIndex first = model->index(0);
        QCOMPARE(first.data(WeakSoundModel::NameRole).toString(), QStringLiteral("th 咬舌音"));
        QCOMPARE(first.data(WeakSoundModel::CountText).toString(),
                 QStringLiteral("出错 3 次 · 2 次练习"));
        QCOMPARE(first.data(WeakSoundModel::TrendTextRole).toString(),
                 WeakSoundModel::trendText(QStringLiteral("better")));
        QCOMPARE(model->index(1).data(WeakSoundModel::ExampleRole).toString(),
                 QStringLiteral("light"));
        // Index 2 is 2027-01-03, the last of threeDays(). China is eight hours ahead of UTC, so
        // noon there is the 04:00 UTC built below, in milliseconds since the epoch.
        const ProgressModel::Day *last = opened.screen->progress()->at(2);
        QVERIFY(last);
        QCOMPARE(last->total, 82.5);
        // Noon of that day in China, as the chart's x value.
        QCOMPARE(opened.screen->progress()
                     ->index(2, ProgressModel::DayColumn)
                     .data()
                     .toDouble(),
                 double(QDateTime(QDate(2027, 1, 3), QTime(4, 0), Qt::UTC)
                            .toMSecsSinceEpoch()));
    }

    void presses_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("path");    // a request it sends
        QTest::addColumn<QString>("sentKey");    // a key of that request
        QTest::addColumn<QString>("sentValue");  // and its value
        QTest::addColumn<QString>("screenAfter"); // the screen shown then
        // The first row's example is "with", and the speech request must carry that word; playing
        // it leaves the learner on the same screen.
        QTest::newRow("example word") << "weakSoundExample_0"
                                      << QByteArray("/logic/contentGen/qxtts/realtime") << "data"
                                      << "with" << WeakSounds::SceneName;
        QTest::newRow("练一练 of the second") << "weakSoundDrill_1"
                                          << QByteArray("/logic/content/getSceneInfo") << "scId"
                                          << "sound-drill-l-r"
                                          << QXConstants::QXREADAFTERSCENE_SCENE_NAME;
        // An empty path means that presses() expects no particular request and checks only where
        // the press leads.
        QTest::newRow("back") << "backButton" << QByteArray() << "" << "" << QXConstants::QXMINE_SCENE_NAME;
    }

    void presses()
    {
        QFETCH(QString, control);
        QFETCH(QByteArray, path);
        QFETCH(QString, sentKey);
        QFETCH(QString, sentValue);
        QFETCH(QString, screenAfter);
        Opened opened(m_server);
        QVERIFY(opened.settled());
        QQuickItem *root = opened.view->item();
        QQuickWindow &window = opened.view->window();
        // The controls in the list rows appear after the model has its rows, so the control is
        // waited for before the click.
        QTRY_VERIFY(named(root, control));
        QVERIFY(Hand(&window).click(named(root, control), 30));
        if (!path.isEmpty()) {
            QVERIFY(opened.rig.waitForRequests(path, 1));
            QCOMPARE(m_server.requests(path).last().json().value(sentKey).toString(), sentValue);
        }
        // From here on only the rig is asked. Once another screen is shown the weak sounds screen
        // is discarded and its view reset, so root and the window may be gone.
        QTRY_COMPARE(opened.rig.current(), screenAfter);
    }

    void retryAfterAFailedLoad()
    {
        // Only the sounds fail; the progress keeps its good reply, and its three days show that
        // the two loads succeed or fail separately.
        m_server.setReply(WeakPath, ScriptedHttpServer::Reply::drop());
        Opened opened(m_server);
        QVERIFY(opened.settled());
        QCOMPARE(opened.screen->failureText(), LoadState::NetworkFailedText);
        QCOMPARE(opened.screen->progress()->rowCount(), 3);

        m_server.setReply(WeakPath, ScriptedHttpServer::Reply::json(twoSounds()));
        QVERIFY(Hand(&opened.view->window()).click(named(opened.view->item(), "retryButton"), 30));
        // The dropped request counts as the first, so two means that the retry has reached the
        // server. settled() on its own would also be true before the new load has begun.
        QVERIFY(opened.rig.waitForRequests(WeakPath, 2));
        QVERIFY(opened.settled());
        QCOMPARE(opened.screen->failureText(), QString());
        QCOMPARE(opened.screen->sounds()->rowCount(), 2);
        QTRY_VERIFY(!named(opened.view->item(), "weakSoundsFailure")->isVisible());
    }

    // Home's card names the worst sound once there is one, opens the screen,
    // and the screen leads back to home; without weak sounds there is no card.
    void theHomeCardOpensItWhenThereIsData_data()
    {
        QTest::addColumn<bool>("withSounds");
        QTest::newRow("weak sounds") << true;
        QTest::newRow("none yet") << false;
    }
    void theHomeCardOpensItWhenThereIsData()
    {
        QFETCH(bool, withSounds);
        if (!withSounds) {
            m_server.setReply(WeakPath, ScriptedHttpServer::Reply::json(MineRig::json(
                                            {{"retCode", 0}, {"weakSounds", QJsonArray{}}})));
        }
        // The rig comes before the engine and the view here too, for the same order of destruction
        // as in Opened.
        MineRig rig(m_server);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        rig.router->display(QXConstants::QXHOME_SCENE_NAME);
        SceneNode *home = rig.router->getSceneNodeByName(QXConstants::QXHOME_SCENE_NAME);
        QVERIFY(home);
        ShownView view(engine, QStringLiteral("qrc:/Koutou/home/QXHhomeView.qml"), home,
                       QSize(1200, 2134));
        QVERIFY2(view.item(), qPrintable(view.errorString()));
        QVERIFY(rig.waitForRequests(WeakPath, 1));
        QQuickItem *cue = named(view.item(), "weakSoundCue");
        QVERIFY(cue);
        if (!withSounds) {
            // The card is hidden before the reply as well, so the test gives the answer time to
            // arrive and then checks that it brought no card.
            QTest::qWait(200);
            QVERIFY(!cue->isVisible());
            return;
        }
        QTRY_VERIFY(cue->isVisible());
        QVERIFY(Hand(&view.window()).click(cue, 30));
        QTRY_COMPARE(rig.current(), WeakSounds::SceneName);
        auto *screen = qobject_cast<WeakSounds *>(rig.router->currentScreen());
        QVERIFY(screen);
        // Opened from home, the screen must go back to home and not to the personal tab; the back
        // step below confirms that the name is followed.
        QCOMPARE(screen->backNodeName(), QXConstants::QXHOME_SCENE_NAME);
        screen->handleBack();
        QTRY_COMPARE(rig.current(), QXConstants::QXHOME_SCENE_NAME);
    }

    void theEntryOnThePersonalTabOpensIt()
    {
        MineRig rig(m_server);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        rig.router->display(QXConstants::QXMINE_SCENE_NAME);
        // Taken from the router by name, so the view is bound to the node that the router displays
        // and a click acts on the real screen.
        auto *mine = qobject_cast<Mine *>(rig.router->getSceneNodeByName(QXConstants::QXMINE_SCENE_NAME));
        QVERIFY(mine);
        ShownView view(engine, QStringLiteral("qrc:/Koutou/mine/MineView.qml"), mine,
                       QSize(1200, 2134));
        QVERIFY2(view.item(), qPrintable(view.errorString()));
        QQuickItem *entry = named(view.item(), "weakSoundsEntry");
        QVERIFY(entry);
        // Scrolled into view first when the window is short.
        QTRY_VERIFY(entry->isVisible());
        // The learner's record has come (here: failed, with its panel above
        // the entries), so the entries have come to rest.
        QTRY_VERIFY_WITH_TIMEOUT(!mine->isLoading(), 30000);
        QVERIFY(Hand(&view.window()).click(entry, 30));
        QTRY_COMPARE(rig.current(), WeakSounds::SceneName);
        // The entry must lead to a screen that loads, so the request is checked and not just the
        // name of the current screen.
        QVERIFY(rig.waitForRequests(WeakPath, 1));
    }
};

QTEST_MAIN(TestWeakSounds)
#include "tst_weaksounds.moc"
