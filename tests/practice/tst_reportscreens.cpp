/*
 * Drives two screens by calling their methods, with no views, against a rig that is built anew for
 * each test and holds the router and a scripted HTTP server. ReportScene is handed the scores and
 * recordings when it opens, while RecordScene gets a stored record and asks the server for a
 * recording when its row is played. In both, a row's voiceId is the key that ties it to its sound.
 * Results are read back from the players, the router and the requests the server has logged. An
 * expected error message has to be announced before the call that logs it, and fails the test if
 * it never comes.
 */
#include "ClockAudioOutput.h"
#include "ManualAudioClock.h"
#include "PracticeRig.h"
#include "PracticeScreen.h"
#include "QXAudioPlayer.h"
#include "RankPanel.h"
#include "RecordContentItems.h"
#include "RecordHead.h"
#include "RecordScene.h"
#include "ReportItem.h"
#include "ReportScene.h"
#include "WordTipPanel.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;

namespace {
const QByteArray AudioPath = "/logic/content/getAudioData";

// The two rows differ on purpose: the first has an empty "cn" and the second a filled one, so one
// must hide its Chinese line and the other show it. Their voiceIds are the keys that the tests put
// recordings under.
QJsonObject scores()
{
    return QJsonObject{
        {"totalScore", 73},
        {"fluScore", 70},
        {"pronScore", 76},
        {"sentInfo",
         QJsonArray{
             QJsonObject{{"voiceId", "S#1#5"},
                         {"en", "[color=#00ac73]Hi[/color]"},
                         {"score", 86},
                         {"cn", ""}},
             QJsonObject{{"voiceId", "S#3#5"}, {"en", "Bye"}, {"score", 41}, {"cn", "再见"}}}}};
}
} // namespace

// The report screen and the viewer of stored reports: head, rows, playing
// the learner's recordings, and leaving in the right order, once.
class TestReportScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<PracticeRig> m_rig;

private slots:
    // Runs before each data row as well as each plain test. If the rig does not start, the QVERIFY
    // here fails and the test body is not run.
    void init()
    {
        m_rig = std::make_unique<PracticeRig>();
        QVERIFY(m_rig->start());
    }

    // Scenes that a test keeps on its stack are already destroyed when this runs, so they never
    // outlive the router and server.
    void cleanup() { m_rig.reset(); }

    void poses_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("pose");
        using P = RecordHead::Pose;
        // The neighbours 80/79 and 30/29 pin two bounds from both sides: 80 and 30 belong to the
        // better pose, one point less to the next one down.
        QTest::newRow("80") << 80.0 << int(P::Perfect);
        QTest::newRow("79") << 79.0 << int(P::Good);
        QTest::newRow("60") << 60.0 << int(P::Good);
        QTest::newRow("30") << 30.0 << int(P::TryAgain);
        QTest::newRow("29") << 29.0 << int(P::Sad);
    }

    void poses()
    {
        QFETCH(double, total);
        QFETCH(int, pose);
        // Compared as int, so the table needs no column of the enum type and a mismatch prints
        // plain numbers.
        QCOMPARE(int(RecordHead::poseFor(total)), pose);
    }

    void rowStars_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("stars");
        // The expected stars match score / 20 rounded up: 41 / 20 is 2.05, which gives 3, while 20
        // / 20 is exactly 1.
        QTest::newRow("41") << 41 << 3;
        QTest::newRow("100") << 100 << 5;
        QTest::newRow("20") << 20 << 1;
        QTest::newRow("0 leaves them") << 0 << 0;
    }

    void rowStars()
    {
        QFETCH(int, score);
        QFETCH(int, stars);
        ReportItem row;
        row.updateContent(QJsonObject{{"voiceId", "v"}, {"en", "x"}, {"score", score}});
        QCOMPARE(row.rank()->rank(), stars);
    }

    // Scores of a stored report as the server sends them: held to 0 … 100
    // before they become stars or text.
    void storedScoresAreHeldToTheRange_data()
    {
        // The column holds a QJsonValue rather than a number, so that one table can cover strings,
        // null and objects too.
        QTest::addColumn<QJsonValue>("score");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("stars");
        QTest::newRow("72") << QJsonValue(72) << "72" << 4;
        // Far outside what an int can hold, so the limit has to be applied while the value is
        // still a double; converting first would be undefined in C++.
        QTest::newRow("1e300") << QJsonValue(1e300) << "100" << 5;
        QTest::newRow("-1e300") << QJsonValue(-1e300) << "0" << 0;
        // A string made of digits counts as a number: "88" is shown as 88 and earns 5 stars, as 88
        // / 20 is 4.4.
        QTest::newRow("digits") << QJsonValue("88") << "88" << 5;
        // No number: the record is not shown (no false "0 分").
        QTest::newRow("text") << QJsonValue("八十八") << "" << 0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "" << 0;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"v", 1}}) << "" << 0;
    }

    void storedScoresAreHeldToTheRange()
    {
        QFETCH(QJsonValue, score);
        QFETCH(QString, total);
        QFETCH(int, stars);
        RecordScene viewer;
        // The same value goes into the total, both part scores and the row, so one data row tests
        // the reading of all of them together.
        const bool shown = viewer.updateContent(QJsonObject{
            {"scId", "S1"},
            {"reportInfo",
             QJsonObject{{"totalScore", score},
                         {"pronScore", score},
                         {"fluScore", score},
                         {"sentInfo", QJsonArray{QJsonObject{
                                          {"voiceId", "v"}, {"en", "x"}, {"score", score}}}}}}});
        // An empty expected total marks the records that must be refused. updateContent() reports
        // the refusal by returning false.
        QCOMPARE(shown, !total.isEmpty());
        if (!shown) {
            return;
        }
        QCOMPARE(viewer.head()->totalText(), total);
        QCOMPARE(viewer.head()->pronRank()->rank(), stars);
        QCOMPARE(viewer.head()->fluRank()->rank(), stars);
    }

    // Covers three states of a recording: present, present but empty, and not in the hash at all.
    // The last two log different messages.
    void reportShowsAndPlays()
    {
        QHash<QString, QByteArray> recordings{{"S#1#5", PracticeRig::speechChunk()},
                                              {"S#3#5", QByteArray()}};
        m_rig->router->display(QStringLiteral("DialogScene"));
        ReportScene *report = ReportScene::open(m_rig->router.get(), scores(), recordings,
                                                QStringLiteral("DialogScene"), QStringLiteral("S"));
        m_rig->silence(report->player());
        QCOMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
        QCOMPARE(report->head()->totalText(), QStringLiteral("73"));
        // 76 / 20 is 3.8 and 70 / 20 is 3.5, so both part scores round up to 4 stars.
        QCOMPARE(report->head()->pronRank()->rank(), 4);
        QCOMPARE(report->head()->fluRank()->rank(), 4);
        QVERIFY(report->head()->pronText().contains(QStringLiteral("76")));
        QCOMPARE(report->items()->rowCount(), 2);
        QVERIFY(!report->items()->itemAt(0)->isChineseVisible());
        QVERIFY(report->items()->itemAt(1)->isChineseVisible());

        report->items()->itemAt(0)->pressPlay();
        QVERIFY(report->player()->isPlaying());
        // Both rows play through the report's one player. Pressing the row with the empty
        // recording must leave that player stopped, although the first row had just started it.
        QTest::ignoreMessage(QtCriticalMsg, "##audio data is empty.");
        report->items()->itemAt(1)->pressPlay();
        QVERIFY(!report->player()->isPlaying());

        // Replaces the rows but not the recordings, so the new voiceId has no entry to be found.
        // The row is fetched again below because the earlier ones have been replaced.
        report->items()->updateContent(
            QJsonArray{QJsonObject{{"voiceId", "gone"}, {"en", "x"}, {"score", 1}}});
        QTest::ignoreMessage(QtCriticalMsg, "##resourceId audio is missing");
        report->items()->itemAt(0)->pressPlay();
    }

    // A report row whose entry carries "words": its red word with a tip
    // opens the tip panel; the teacher's voice says it slowly, the row's
    // recording plays from it, and the one sound stops the other.
    void reportRowWordTips()
    {
        QJsonObject shown = scores();
        // toArray() and toObject() return copies. Each changed row therefore has to be put back
        // into the array, and the array back into the object, or the report would open with the
        // old data.
        QJsonArray rows = shown.value("sentInfo").toArray();
        QJsonObject first = rows.at(0).toObject();
        first.insert("en", "[color=#ff4d4f]Think[/color] [color=#00ac73]so.[/color]");
        first.insert(
            "words",
            QJsonArray{QJsonObject{{"word", "Think"},
                                   {"score", 20},
                                   {"issue", "th"},
                                   {"tip", "舌尖轻放在上下齿之间"}},
                       QJsonObject{{"word", "so."}, {"score", 90}, {"issue", ""}, {"tip", ""}}});
        rows.replace(0, first);
        // The second row's words do not fit its sentence: it shows as marked.
        QJsonObject second = rows.at(1).toObject();
        second.insert("words", QJsonArray{QJsonObject{{"word", "Bye"}, {"score", 10}}});
        rows.replace(1, second);
        shown.insert("sentInfo", rows);

        QHash<QString, QByteArray> recordings{{"S#1#5", PracticeRig::speechChunk()}};
        m_rig->router->display(QStringLiteral("DialogScene"));
        ReportScene *report = ReportScene::open(m_rig->router.get(), shown, recordings,
                                                QStringLiteral("DialogScene"), QStringLiteral("S"));
        m_rig->silence(report->player());
        // The teacher's voice has a player of its own, apart from the one for recordings, so each
        // of them is silenced before anything plays.
        m_rig->silence(report->items()->teacherPlayer());
        ReportItem *row = report->items()->itemAt(0);
        // One piece for each entry in "words". A row without pieces, like the second one, has no
        // words to tap.
        QCOMPARE(row->pieces().size(), 2);
        QVERIFY(report->items()->itemAt(1)->pieces().isEmpty());
        WordTipPanel *tip = report->items()->wordTip();

        // Words are counted from 0. Index 1 is "so.", which scored 90 and has an empty tip, so the
        // tap must not open the panel.
        row->tapWord(1);
        QVERIFY(!tip->isOpen());
        row->tapWord(0);
        QVERIFY(tip->isOpen());
        QCOMPARE(tip->word(), QStringLiteral("Think"));

        tip->hearMine();
        QVERIFY(report->player()->isPlaying());
        tip->hearTeacher();
        // The speech is first requested from the server, so playing starts some time after the
        // call and has to be waited for. The recording must be stopped by then.
        QTRY_VERIFY(report->items()->teacherPlayer()->isPlaying());
        QVERIFY(!report->player()->isPlaying());
        // The request must hold the bare word, without the colour marks that surround it in "en".
        const QJsonObject said = m_rig->server.requests(PracticeRig::TtsPath).last().json();
        QCOMPARE(said.value("data").toString(), QStringLiteral("Think"));
        QCOMPARE(said.value("speed").toDouble(), WordTipPanel::SlowSpeed);

        // Closing the tip silences the teacher.
        tip->close();
        QVERIFY(!report->items()->teacherPlayer()->isPlaying());

        // The teacher's voice failing is said in the panel.
        m_rig->scriptTts(7);
        // The panel was closed above, so the word is tapped again before the teacher is asked.
        row->tapWord(0);
        tip->hearTeacher();
        // The failure is known only once the server has answered, hence the wait for the message.
        QTRY_COMPARE(tip->message(), WordTipPanel::SpeechFailedText);
        QVERIFY(!report->items()->teacherPlayer()->isPlaying());
    }

    // The scores inside the list are valid, yet the list as a whole is refused: the error is
    // logged and not one row is made from them.
    void invalidPracticeInfoShowsNothing()
    {
        ReportScene report;
        QTest::ignoreMessage(QtCriticalMsg, "##practiceInfo in report updatecontent is invalid.");
        report.updateContent(QVariantList{scores()});
        QCOMPARE(report.items()->rowCount(), 0);
    }

    void leavingTheReport_data()
    {
        QTest::addColumn<bool>("finish");
        QTest::newRow("finish") << true;
        QTest::newRow("back") << false;
    }

    // Both ways out must first bring back DialogScene and only then raise their signal, so whoever
    // handles the signal finds the router already on the practice screen.
    void leavingTheReport()
    {
        QFETCH(bool, finish);
        // A QPointer, because the report goes away after leaving and the end of the test checks
        // for that. It still has to survive the first press, since a second one follows at once.
        QPointer<ReportScene> report = ReportScene::open(
            m_rig->router.get(), scores(), {}, QStringLiteral("DialogScene"), QStringLiteral("S"));
        QString shownWhenRaised;
        int raised = 0;
        connect(report, &ReportScene::back_button_down, this, [&] {
            // The current screen is noted inside the handler. Read after the presses, it could not
            // tell whether the switch came before or after the signal.
            shownWhenRaised = "finish:" + m_rig->router->currentDisplayName();
            ++raised;
        });
        // Going back carries the scene id given to open(), so the noted text becomes
        // "S:DialogScene".
        connect(report, &ReportScene::repractice_button_down, this, [&](const QString &scId) {
            shownWhenRaised = scId + ":" + m_rig->router->currentDisplayName();
            ++raised;
        });
        if (finish) {
            report->releaseFinish();
            report->releaseFinish();
        } else {
            // Two different routes to the same exit, the router's back handling and the screen's
            // own button, must together count as one leave.
            m_rig->router->handleBack(); // the system back key
            report->releaseBack();
        }
        QCOMPARE(shownWhenRaised,
                 finish ? QStringLiteral("finish:DialogScene") : QStringLiteral("S:DialogScene"));
        // Left once: a second press does not make the practice leave or start again.
        QCOMPARE(raised, 1);
        // Waiting runs the event loop, which gives a deferred deletion the chance to happen.
        QTRY_VERIFY(report.isNull());
    }

    void viewerFetchesEachRecordingOnce()
    {
        const QByteArray samples = PracticeRig::speechChunk();
        // The samples are captured by value because the server keeps the handler until cleanup(),
        // after this function's locals are gone. The reply repeats the voiceId that was asked for.
        m_rig->server.setHandler(AudioPath, [samples](const ScriptedHttpServer::Request &request) {
            return Reply::json(
                QJsonDocument(QJsonObject{{"retCode", 0},
                                          {"voiceId", request.json().value("voiceId")},
                                          {"audioData", QString::fromLatin1(samples.toBase64())}})
                    .toJson(QJsonDocument::Compact));
        });
        auto *viewer = new RecordScene(m_rig->router.get());
        m_rig->router->appendScreen(viewer);
        m_rig->silence(viewer->player());
        viewer->updateContent(
            QJsonObject{{"scId", "S"}, {"scType", "DIALOG"}, {"reportInfo", scores()}});
        QCOMPARE(viewer->items()->rowCount(), 2);

        viewer->items()->itemAt(0)->pressPlay();
        // The first press has to download the recording, so playing begins only after the reply
        // has come in.
        QTRY_VERIFY(viewer->player()->isPlaying());
        QVERIFY(viewer->hasCached("S#1#5"));
        QCOMPARE(m_rig->server.requests(AudioPath).first().json().value("userId").toString(),
                 QStringLiteral("13800138000"));
        viewer->items()->itemAt(0)->pressPlay();
        // Gives a second request time to reach the server; without the pause, the count of 1 could
        // be read before a needless download showed up.
        QTest::qWait(50);
        QCOMPARE(m_rig->server.requestCount(AudioPath), 1);
    }

    void viewerAudioFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error")
            << QByteArray(R"({"retCode":1,"errorMsg":"录音不存在"})")
            << "##server failed to getAudioData request,error: 录音不存在";
        // "@@@" has no character of the base64 alphabet, so it decodes to no bytes and ends with
        // the same message as the empty recording.
        QTest::newRow("not base64")
            << QByteArray("{\"retCode\":0,\"voiceId\":\"S#1#5\",\"audioData\":\"@@@\"}")
            << "##audio data is empty.";
        QTest::newRow("empty") << QByteArray(
                                      "{\"retCode\":0,\"voiceId\":\"S#1#5\",\"audioData\":\"\"}")
                               << "##audio data is empty.";
        // The message quotes the body as received, which is why "nope" stands at its end.
        QTest::newRow("not json") << QByteArray("nope")
                                  << "##unexcepted response in getAudioData request:nope";
    }

    void viewerAudioFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_rig->server.setReply(AudioPath, Reply::json(body));
        RecordScene viewer;
        m_rig->silence(viewer.player());
        viewer.updateContent(
            QJsonObject{{"scId", "S"}, {"scType", "DIALOG"}, {"reportInfo", scores()}});
        QTest::ignoreMessage(QtCriticalMsg, message.toUtf8().constData());
        viewer.items()->itemAt(0)->pressPlay();
        // The server counts the request before the viewer has handled the reply. The pause that
        // follows lets the reply be processed; otherwise the two negative checks would hold simply
        // because nothing had happened yet.
        QTRY_COMPARE(m_rig->server.requestCount(AudioPath), 1);
        QTest::qWait(50);
        QVERIFY(!viewer.player()->isPlaying());
        // A failed download must leave no entry behind, or later presses would find a useless
        // recording in the cache.
        QVERIFY(!viewer.hasCached("S#1#5"));
    }

    // Practising again replaces the viewer with the practice screen, which takes over the viewer's
    // way back.
    void viewerPractisesAgain()
    {
        m_rig->server.setReply(PracticeRig::ScenePath,
                               Reply::json(PracticeRig::sceneReply("S", "DIALOG", QJsonArray())));
        m_rig->router->display(QStringLiteral("Mine"));
        QPointer<RecordScene> viewer = new RecordScene(m_rig->router.get());
        m_rig->router->appendScreen(viewer);
        viewer->setBackNodeName(QStringLiteral("Mine"));
        viewer->updateContent(
            QJsonObject{{"scId", "S"}, {"scType", "DIALOG"}, {"reportInfo", scores()}});
        m_rig->router->display(viewer->name());
        viewer->releaseRepractice();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("DialogScene"));
        auto *dialog =
            qobject_cast<PracticeScreen *>(m_rig->router->getSceneNodeByName("DialogScene"));
        // The name is handed on from the viewer. Going back from the new practice then leads to
        // "Mine" and not to the viewer, which is deleted.
        QCOMPARE(dialog->backNodeName(), QStringLiteral("Mine"));
        QTRY_VERIFY(viewer.isNull());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// below it.
QTEST_MAIN(TestReportScreens)
#include "tst_reportscreens.moc"
