/*
 * The tests open a settings screen against a scripted HTTP server, press its buttons, and compare
 * three things that can differ: the requests received, the highlighted selection and the client
 * configuration. init() gives every path a successful reply; a test replaces a reply before the
 * action that sends the request, which for the read means before open(). open() builds a new rig
 * with its own router and configuration, and settled() then waits for the screen to stop being
 * busy. Replies set to hold stay pending until releaseHeld(), so a test can look at the state
 * between a request and its answer.
 */
#include "AlertPanel.h"
#include "MineRig.h"
#include "Setting.h"
#include "SettingButtonModel.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>

using C = QXConstants;
using Reply = ScriptedHttpServer::Reply;

namespace {

const QByteArray ReadPath = "/logic/user/getSettingInfo";
const QByteArray StorePath = "/logic/user/submitSettingInfo";

// Pastes the argument in as raw JSON, so it has to be a complete value itself: {"level":"B1"}
// becomes {"retCode":0,"settingInfo":{"level":"B1"}}.
Reply record(const QByteArray &settingInfo)
{
    return Reply::json(R"({"retCode":0,"settingInfo":)" + settingInfo + "}");
}

const Reply Stored = Reply::json(R"({"retCode":0})");

} // namespace

// The practice settings: what the buttons show, what a choice sends, and
// when the configuration takes the values.
class TestSetting : public QObject
{
    Q_OBJECT

    ScriptedHttpServer m_server;
    // Built anew by open(), so a configuration changed in one test cannot reach the next. It is
    // given a reference to the server and is declared after it, hence destroyed before it.
    std::unique_ptr<MineRig> m_rig;

    // A settings screen opened from the personal tab, its read answered.
    Setting *open(const QString &backTarget = QString())
    {
        // The personal tab is pressed before the screen is created, so there is a screen to go
        // back to; the rows of leaving() without a target expect to land there. The result is null
        // when no screen of this class comes out of the router.
        m_rig = std::make_unique<MineRig>(m_server);
        m_rig->router->commandBar()->pressTab(CommandBar::MINE);
        auto *setting = qobject_cast<Setting *>(m_rig->router->createScreen(Setting::SceneName));
        if (!setting) {
            return nullptr;
        }
        // An empty target leaves the screen's own one in place. The name is set before display(),
        // so the screen is shown with its way back already decided.
        if (!backTarget.isEmpty()) {
            setting->setBackNodeName(backTarget);
        }
        m_rig->router->display(setting->name());
        return setting;
    }

    // Returns at once when the screen is not busy, so a test that pressed something first waits
    // for the request to reach the server and then calls this for the reply to be handled. The
    // screen must outlive the wait, as the lambda reads it through a plain pointer.
    bool settled(Setting *setting)
    {
        return QTest::qWaitFor([setting] { return setting->busyText().isEmpty(); }, 30000);
    }

    // Gathers the text of every highlighted row instead of stopping at the first. Two buttons lit
    // together then fail a comparison with a one-entry list, and a selection that no button shows
    // gives an empty list.
    static QStringList highlighted(SettingButtonModel *model)
    {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->isHighlighted(row)) {
                texts.append(model->textAt(row));
            }
        }
        return texts;
    }

    // Needs at least one store request on record, since last() may not be called on an empty list;
    // callers wait for the request first.
    QJsonObject lastStore() const { return m_server.requests(StorePath).last().json(); }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    // The server lives through the whole run, so recorded requests and replies are reset here. The
    // record says A1 while a new configuration says PreA; that difference lets the tests tell
    // whether a level came from the server or from the configuration.
    void init()
    {
        m_server.clearRequests();
        m_server.setReply(ReadPath, record(R"({"level":"A1","speed":"正常"})"));
        m_server.setReply(StorePath, Stored);
        m_server.setReply("/logic/user/getUserInfo", Reply::json(R"({"retCode":0,"userInfo":{}})"));
    }

    // Runs also after a test that stopped at a failed check, so no screen or pending request of
    // that test is left when init() sets the replies again.
    void cleanup() { m_rig.reset(); }

    void buttonsAreAWellBehavedModel()
    {
        SettingButtonModel model(Setting::levelNames());
        // The tester is attached before setSelected(), so it also checks the change signals that
        // the selection sends out. Index 4 is B2 in the order PreA, A1, A2, B1, B2, C1, C2.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSelected(QStringLiteral("B2"));
        QCOMPARE(model.rowCount(), 7);
        QCOMPARE(model.data(model.index(4), SettingButtonModel::HighlightedRole).toBool(), true);
    }

    void readReply_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("level");
        QTest::addColumn<QStringList>("speed");

        // What stays highlighted when the reply brings nothing usable. A value that is missing or
        // empty falls back to these one by one, so a record with only a speed changes the speed
        // and keeps PreA.
        const QStringList configuredLevel{QStringLiteral("PreA")};
        const QStringList configuredSpeed{QStringLiteral("正常")};
        QTest::newRow("record") << record(R"({"level":"B1","speed":"快速"})") << QStringList{"B1"}
                                << QStringList{"快速"};
        // An unknown level is taken over, unlike a missing one: no button matches Z9, so none is
        // highlighted, while the speed of the same record still applies.
        QTest::newRow("level no button shows")
            << record(R"({"level":"Z9","speed":"慢速"})") << QStringList{} << QStringList{"慢速"};
        QTest::newRow("level missing keeps it")
            << record(R"({"speed":"慢速"})") << configuredLevel << QStringList{"慢速"};
        QTest::newRow("empty speed keeps it")
            << record(R"({"level":"C1","speed":""})") << QStringList{"C1"} << configuredSpeed;
        // The reply carries a usable level on purpose: with retCode 3 the B1 must be passed over.
        QTest::newRow("retCode not 0")
            << Reply::json(R"({"retCode":3,"ErrorMsg":"忙","settingInfo":{"level":"B1"}})")
            << configuredLevel << configuredSpeed;
        QTest::newRow("settingInfo missing")
            << Reply::json(R"({"retCode":0})") << configuredLevel << configuredSpeed;
        QTest::newRow("not json") << Reply::text("<html>") << configuredLevel << configuredSpeed;
        QTest::newRow("transfer failed") << Reply::drop() << configuredLevel << configuredSpeed;
    }

    void readReply()
    {
        QFETCH(Reply, reply);
        QFETCH(QStringList, level);
        QFETCH(QStringList, speed);
        // Replies with a body are held, so the highlights before the answer can be checked without
        // a race. A dropped transfer is set up front; its row expects the configured values before
        // and after, so it does not matter when the failure arrives.
        const bool dropped = reply.action == Reply::Action::Drop;
        m_server.setReply(ReadPath, dropped ? reply : Reply::hold());
        Setting *setting = open();
        QVERIFY(setting);
        // The configured values until the record arrives.
        QCOMPARE(highlighted(setting->levelButtons()), QStringList{"PreA"});
        QCOMPARE(highlighted(setting->speedButtons()), QStringList{"正常"});
        if (!dropped) {
            QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 30000);
            m_server.releaseHeld(reply);
        }
        QVERIFY(settled(setting));
        QCOMPARE(highlighted(setting->levelButtons()), level);
        QCOMPARE(highlighted(setting->speedButtons()), speed);
        QCOMPARE(m_server.requestCount(StorePath), 0); // nothing is sent back
        // Holds even in the row where the record lights B1: reading moves the selection alone, and
        // the configuration waits for a stored choice.
        QCOMPARE(m_rig->conf.QXUserLevel(), QStringLiteral("PreA"));
    }

    // The second and third level buttons send on release, the other levels listed and the speeds
    // on press. Every store carries both values, so the speed rows expect A1, the level in the
    // record from init(). Choosing what is already selected, as with A1 or 正常, is sent all the
    // same.
    void choices_data()
    {
        QTest::addColumn<bool>("level");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("actsOnPress");
        QTest::addColumn<QString>("sentLevel");
        QTest::addColumn<QString>("sentSpeed");

        QTest::newRow("level 1") << true << 0 << true << "PreA"
                                 << "正常";
        QTest::newRow("level 2 on release") << true << 1 << false << "A1"
                                            << "正常";
        QTest::newRow("level 3 on release") << true << 2 << false << "A2"
                                            << "正常";
        QTest::newRow("level 4") << true << 3 << true << "B1"
                                 << "正常";
        QTest::newRow("level 7") << true << 6 << true << "C2"
                                 << "正常";
        QTest::newRow("slow") << false << 0 << true << "A1"
                              << "慢速";
        QTest::newRow("fast keeps the level") << false << 2 << true << "A1"
                                              << "快速";
        QTest::newRow("the speed already selected") << false << 1 << true << "A1"
                                                    << "正常";
    }

    void choices()
    {
        QFETCH(bool, level);
        QFETCH(int, index);
        QFETCH(bool, actsOnPress);
        QFETCH(QString, sentLevel);
        QFETCH(QString, sentSpeed);
        Setting *setting = open();
        QVERIFY(settled(setting)); // the record names A1 and 正常
        if (level) {
            setting->pressLevel(index);
        } else {
            setting->pressSpeed(index);
        }
        if (actsOnPress) {
            QVERIFY(m_rig->waitForRequests(StorePath, 1));
        } else {
            // That nothing was sent can only be shown by letting the event loop run for a while
            // and counting zero requests.
            QTest::qWait(30);
            QCOMPARE(m_server.requestCount(StorePath), 0);
        }
        // Levels that acted on press are released too, and the count of exactly one request
        // further down shows that their release does not send a second store.
        if (level) {
            setting->releaseLevel(index);
        }
        QVERIFY(m_rig->waitForRequests(StorePath, 1));
        QVERIFY(settled(setting));
        QCOMPARE(m_server.requestCount(StorePath), 1);
        const QJsonObject sent = lastStore();
        QCOMPARE(sent.value("userId").toString(), MineRig::Learner);
        QCOMPARE(sent.value("level").toString(), sentLevel);
        QCOMPARE(sent.value("speed").toString(), sentSpeed);
        QVERIFY(!sent.contains("isTested"));
        QCOMPARE(highlighted(setting->levelButtons()), QStringList{sentLevel});
        QCOMPARE(highlighted(setting->speedButtons()), QStringList{sentSpeed});
        QCOMPARE(m_rig->conf.QXUserLevel(), sentLevel);
        QCOMPARE(m_rig->conf.QXUserSpeed(), sentSpeed);
    }

    void storeReply_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("adopted");

        QTest::newRow("stored") << Stored << true;
        QTest::newRow("retCode not 0")
            << Reply::json(R"({"retCode":5,"ErrorMsg":"等级不存在"})") << false;
        QTest::newRow("retCode missing") << Reply::json(R"({"ok":1})") << false;
        QTest::newRow("not json") << Reply::text("bad gateway") << false;
        QTest::newRow("transfer failed") << Reply::drop() << false;
    }

    // Three levels are in play so that each outcome is distinct: the configuration starts at PreA,
    // the record says A1 and the press chooses C1. A refused store leaves PreA in the
    // configuration but puts the selection back to A1. A reply without retCode counts as refused.
    void storeReply()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, adopted);
        m_server.setReply(StorePath, reply);
        Setting *setting = open();
        QVERIFY(settled(setting));
        setting->pressLevel(5); // C1
        QVERIFY(m_rig->waitForRequests(StorePath, 1));
        QVERIFY(settled(setting));
        QCOMPARE(m_rig->conf.QXUserLevel(),
                 adopted ? QStringLiteral("C1") : QStringLiteral("PreA"));
        QCOMPARE(m_rig->conf.QXUserSpeed(), QStringLiteral("正常"));
        // The learner is told when the choice was not kept, and the
        // selection goes back to the level the server's record holds.
        QCOMPARE(m_rig->router->alertPanel()->isVisible(), !adopted);
        QCOMPARE(setting->selectedLevel(), adopted ? QStringLiteral("C1") : QStringLiteral("A1"));
    }

    // The read is still pending when the learner chooses, so its late answer is older than the
    // choice and must not overwrite it. The store path answers at once, which leaves the read as
    // the one held request when releaseHeld() is called.
    void aReadReplyAfterAChoiceChangesNothing()
    {
        m_server.setReply(ReadPath, Reply::hold());
        Setting *setting = open();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 30000);
        setting->pressSpeed(2); // 快速, with the configured level PreA
        QVERIFY(m_rig->waitForRequests(StorePath, 1));
        m_server.releaseHeld(record(R"({"level":"B2","speed":"慢速"})"));
        QVERIFY(settled(setting));
        QCOMPARE(setting->selectedLevel(), QStringLiteral("PreA"));
        QCOMPARE(setting->selectedSpeed(), QStringLiteral("快速"));
        QCOMPARE(m_rig->conf.QXUserSpeed(), QStringLiteral("快速"));
        // A second choice shows what the screen really kept: the store it sends must repeat 快速,
        // not the 慢速 of the late record.
        setting->pressLevel(3);
        QVERIFY(m_rig->waitForRequests(StorePath, 2));
        QCOMPARE(lastStore().value("speed").toString(), QStringLiteral("快速"));
    }

    // A choice made while a store is on its way is sent when that store is
    // answered; the configuration follows what the server stored each time.
    void aChoiceDuringAStoreIsSentAfterIt()
    {
        Setting *setting = open();
        QVERIFY(settled(setting));
        // Set after the read has been answered, so the held requests counted below are stores.
        m_server.setReply(StorePath, Reply::hold());
        setting->pressLevel(4); // B2
        QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 30000);
        setting->pressSpeed(0); // 慢速
        QTest::qWait(30);
        QCOMPARE(m_server.requestCount(StorePath), 1);
        m_server.releaseHeld(Stored);
        // The path is still set to hold, so the follow-up store is caught as well. This stops the
        // screen between the two answers: B2 is already in the configuration, while the speed
        // there is still 正常 although 慢速 has been sent.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 30000);
        QCOMPARE(m_rig->conf.QXUserLevel(), QStringLiteral("B2"));
        QCOMPARE(m_rig->conf.QXUserSpeed(), QStringLiteral("正常"));
        QCOMPARE(lastStore().value("level").toString(), QStringLiteral("B2"));
        QCOMPARE(lastStore().value("speed").toString(), QStringLiteral("慢速"));
        m_server.releaseHeld(Stored);
        QVERIFY(settled(setting));
        QCOMPARE(m_rig->conf.QXUserSpeed(), QStringLiteral("慢速"));
        QCOMPARE(m_server.requestCount(StorePath), 2);
    }

    void leaving_data()
    {
        QTest::addColumn<QString>("backTarget");
        QTest::addColumn<bool>("systemBack");
        QTest::newRow("back button") << "" << false;
        QTest::newRow("system back") << "" << true;
        QTest::newRow("to the course home") << C::QXCOURSE_SCENE_NAME << false;
        QTest::newRow("system back to the course home") << C::QXCOURSE_SCENE_NAME << true;
    }

    void leaving()
    {
        QFETCH(QString, backTarget);
        QFETCH(bool, systemBack);
        Setting *setting = open(backTarget);
        QVERIFY(settled(setting));
        // The spy is connected before leaving, as the screen is deleted once it is left. After
        // that the pointer may not be used; the rig is asked which screen is current.
        QSignalSpy destroyed(setting, &QObject::destroyed);
        if (systemBack) {
            m_rig->router->handleBack();
        } else {
            setting->pressBack();
        }
        QCOMPARE(m_rig->current(), backTarget.isEmpty() ? C::QXMINE_SCENE_NAME : backTarget);
        QVERIFY(destroyed.wait(30000));
    }

    // Going back switches the screen at once, but the answer to the running store must still
    // count. C2 is compared after the screen object is gone, so the configuration is shown to take
    // the value although nobody is looking at the screen any more.
    void leavingDuringAStoreStillAdoptsIt()
    {
        Setting *setting = open();
        QVERIFY(settled(setting));
        m_server.setReply(StorePath, Reply::hold());
        setting->pressLevel(6); // C2
        QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 30000);
        QSignalSpy destroyed(setting, &QObject::destroyed);
        setting->pressBack();
        QCOMPARE(m_rig->current(), C::QXMINE_SCENE_NAME);
        m_server.releaseHeld(Stored);
        QVERIFY(destroyed.wait(30000));
        QCOMPARE(m_rig->conf.QXUserLevel(), QStringLiteral("C2"));
    }
};

QTEST_MAIN(TestSetting)
#include "tst_setting.moc"
