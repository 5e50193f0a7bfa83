/*
 * Runs the read-after practice from the loading of a scene to its report, against a scripted
 * server and, for the back button, with a real view and mouse. init() builds a new rig and borrows
 * the scene from its router; startDrill() loads sentences into it and recordCurrent() speaks the
 * one on show. Many tests hold a reply back, change the screen meanwhile and then check that the
 * late or cancelled answer has no effect. They judge that by the requests the server has counted
 * and by how often the avatar starts to speak.
 */
#include "ActionPanel.h"
#include "AudioPanel.h"
#include "PracticeReportSubmission.h"
#include "PracticeRig.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXProgressBar.h"
#include "QXSceneModel.h"
#include "ReadAfterContentItem.h"
#include "ReadAfterScene.h"
#include "RecordContentItems.h"
#include "RecordPanel.h"
#include "ReportItem.h"
#include "ReportScene.h"

#include "PracticeStage.h"
#include "ShownView.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built QML module into the test, so that the view loaded from qrc:/ finds
// its types.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

using Reply = ScriptedHttpServer::Reply;

// The read-after practice against a scripted server: sentences, verdicts,
// navigation, the report and what must not leak from one practice to the next.
class TestReadAfterScene : public QObject
{
    Q_OBJECT

    std::unique_ptr<PracticeRig> m_rig;
    // Borrowed from the rig's router and set anew by init(). It dangles once cleanup() has dropped
    // the rig, so nothing may use it between tests.
    ReadAfterScene *m_scene = nullptr;

    // The second sentence has no Chinese text, which is what triggers a machine translation in the
    // tests that step to it.
    static QJsonArray sentences()
    {
        return QJsonArray{PracticeRig::line("", "Good morning.", "早上好。"),
                          PracticeRig::line("", "How are you?"),
                          PracticeRig::line("", "See you later.", "回头见。")};
    }

    // Opens a scene the way the home screen does and returns when its sentences are loaded. The
    // teacher's line may still be on its way then, so tests that go on to record first wait for
    // isWaiting() to end.
    void startDrill(const QJsonArray &lines = sentences(),
                    const QString &sceneId = QStringLiteral("W1"))
    {
        m_rig->server.setReply(PracticeRig::ScenePath,
                               Reply::json(PracticeRig::sceneReply(sceneId, "SENTENCE", lines)));
        // Going home first means that a second call in the same test leaves the running practice
        // before it starts the next.
        m_rig->router->display(QStringLiteral("QxHome"));
        // Counted beforehand, because a test may have asked for a scene already; just one more
        // request is expected.
        const int requests = m_rig->server.requestCount(PracticeRig::ScenePath);
        m_rig->router->_on_start_practice_scene(sceneId, QStringLiteral("SENTENCE"));
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::ScenePath), requests + 1);
        QTRY_COMPARE(m_scene->model()->sceneId(), sceneId);
        QTRY_COMPARE(m_scene->sentenceCount(), int(lines.size()));
    }

    // Records one chunk for the sentence on show and returns when the recording has ended. The
    // score is then still to come, so callers wait for an attempt, a spoken verdict or a held
    // request.
    void recordCurrent()
    {
        m_scene->actionPanel()->audioPanel()->recordReleased();
        QTRY_VERIFY(m_scene->actionPanel()->recordPanel()->isRecording());
        m_rig->host.enqueueChunk(PracticeRig::speechChunk());
        m_scene->actionPanel()->recordPanel()->confirm();
        // The clip is handed on once the host's capture loop has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!m_scene->actionPanel()->recordPanel()->isRecording(), 10000);
    }

    // The text last sent to be synthesised, be it a sentence, a verdict or the farewell. At least
    // one such request must have been made, since last() may not be called on an empty list.
    QString lastTtsText() const
    {
        return m_rig->server.requests(PracticeRig::TtsPath).last().json().value("data").toString();
    }

    // The screen's view in a live window, for presses with the mouse.
    std::unique_ptr<ShownView> showView()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        auto shown = std::make_unique<ShownView>(
            m_engine, QStringLiteral("qrc:/Koutou/practice/ReadAfterSceneView.qml"), m_scene,
            QSize(1200, 2134));
        return shown;
    }

    // Maps the centre to scene coordinates, which the mouse functions of QTest expect for a
    // window.
    static QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // A member and not a local of showView(), because the view it returns goes on using the
    // engine.
    QQmlEngine m_engine;

private slots:
    // The back button shows while the scene is still loading, and leaves on
    // release, not on press.
    void backButtonLeavesOnReleaseEvenWhileLoading()
    {
        // A held reply keeps the scene in its loading state for as long as the test needs it.
        m_rig->server.enqueueReply(PracticeRig::ScenePath, Reply::hold());
        m_rig->router->display(QStringLiteral("QxHome"));
        m_rig->router->_on_start_practice_scene(QStringLiteral("W1"), QStringLiteral("SENTENCE"));
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        QVERIFY(m_scene->stage()->isWaiting());
        const auto shown = showView();
        QVERIFY2(shown->item(), qPrintable(shown->errorString()));
        auto *back = shown->item()->findChild<QQuickItem *>(QStringLiteral("backButton"));
        QVERIFY(back);
        QVERIFY(back->isVisible());
        QTest::mousePress(&shown->window(), Qt::LeftButton, {}, centreOf(back));
        // The press alone must not leave the screen; only the release after it does.
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ReadAfterScene"));
        QTest::mouseRelease(&shown->window(), Qt::LeftButton, {}, centreOf(back));
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));
        // The scene that was still loading is given up with the screen.
        m_rig->server.releaseHeld(
            Reply::json(PracticeRig::sceneReply("W1", "SENTENCE", sentences())));
        // Absence can only be checked after some time: 200 ms give the late reply the chance to do
        // harm before the counts are read.
        QTest::qWait(200);
        QCOMPARE(m_scene->sentenceCount(), 0);
        QCOMPARE(m_rig->server.requestCount(PracticeRig::TtsPath), 0);
    }

    void init()
    {
        m_rig = std::make_unique<PracticeRig>();
        QVERIFY(m_rig->start());
        // Unlike free talk, this scene belongs to the router from the start and is looked up by
        // name, so one object serves every practice of a test.
        m_scene = qobject_cast<ReadAfterScene *>(
            m_rig->router->getSceneNodeByName(QStringLiteral("ReadAfterScene")));
        QVERIFY(m_scene);
        // Voice ids contain the time, so a constant clock makes them comparable with fixed texts.
        m_scene->model()->setClock([] { return PracticeRig::Now; });
        m_rig->silence(m_scene->avatar()->player());
        m_rig->silence(m_scene->robot()->player());
        m_rig->silence(m_scene->actionPanel()->echoPlayer());
    }

    void cleanup() { m_rig.reset(); }

    void verdicts_data()
    {
        // Both limits belong to the better verdict: 60 is already good and 80 already perfect,
        // while a tenth less is not.
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("59.9") << 59.9 << "try again";
        QTest::newRow("60") << 60.0 << "good";
        QTest::newRow("79.9") << 79.9 << "good";
        QTest::newRow("80") << 80.0 << "perfect";
    }

    void verdicts()
    {
        QFETCH(double, score);
        QFETCH(QString, verdict);
        QCOMPARE(ReadAfterScene::verdictFor(score), verdict);
    }

    void drillToTheReport()
    {
        startDrill();
        QVERIFY(!m_scene->isPreviousVisible());
        QCOMPARE(m_scene->sentence()->englishText(), QStringLiteral("Good morning."));
        QCOMPARE(m_scene->sentence()->chineseText(), QStringLiteral("早上好。"));
        // A voice id is the scene id, the sentence's index from 0 and the time, joined with "#".
        QCOMPARE(m_scene->actionPanel()->voiceId(), QStringLiteral("W1#0#1700000000"));
        QTRY_VERIFY(!m_scene->isWaiting());
        QCOMPARE(lastTtsText(), QStringLiteral("Good morning."));
        QVERIFY(!m_scene->actionPanel()->audioPanel()->isPlayWaiting());

        // A sentence without Chinese gets a machine translation.
        m_scene->pressNext();
        QVERIFY(m_scene->isPreviousVisible());
        // Progress counts from 1, so the second sentence, index 1, shows 2.
        QCOMPARE(m_scene->actionPanel()->progressBar()->progress(), 2);
        QTRY_COMPARE(m_scene->sentence()->chineseText(), QStringLiteral("译文：How are you?"));
        QCOMPARE(m_rig->server.requests(PracticeRig::MtPath)
                     .first()
                     .json()
                     .value("resourceId")
                     .toString(),
                 QStringLiteral("1"));

        // The last sentence, recorded twice: the later attempt counts.
        m_scene->pressNext();
        // Scores for the next two recordings in order: 75 brings the verdict "good", 90 brings
        // "perfect".
        m_rig->setScores({75, 90});
        recordCurrent();
        // Attempts are kept under the index of their sentence, here 2. A second recording of the
        // sentence replaces the first, so the size stays 1.
        QTRY_COMPARE(m_scene->attempts().size(), 1);
        QTRY_COMPARE(lastTtsText(), QStringLiteral("good"));
        // The verdict is asked for with speaker 2.
        QCOMPARE(m_rig->server.requests(PracticeRig::TtsPath)
                     .last()
                     .json()
                     .value("speakerId")
                     .toString(),
                 QStringLiteral("2"));
        QVERIFY(!m_scene->actionPanel()->audioPanel()->isRecordWaiting());
        recordCurrent();
        QTRY_COMPARE(lastTtsText(), QStringLiteral("perfect"));
        QCOMPARE(m_scene->attempts().value(2).fluency, 90.0);
        QCOMPARE(
            m_rig->server.requests(PracticeRig::EvalPath).last().json().value("text").toString(),
            QStringLiteral("See you later."));

        // Next on the last sentence finishes.
        m_scene->pressNext();
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::ReportPath), 1);
        // The path goes through reportInfo twice: the request carries a record with that key, and
        // the record holds the scores under the same key again.
        const QJsonObject scores = m_rig->server.requests(PracticeRig::ReportPath)
                                       .first()
                                       .json()
                                       .value("reportInfo")
                                       .toObject()
                                       .value("reportInfo")
                                       .toObject();
        const QJsonArray rows = scores.value("sentInfo").toArray();
        // The two sentences that were skipped leave no rows. The row's 90 is the later score
        // alone; a mean with the 75 would have given 83.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toObject().value("score").toInt(), 90);
        QCOMPARE(rows.first().toObject().value("cn").toString(), QStringLiteral("回头见。"));
        QCOMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);

        // Back on the report practises again, with new voice ids.
        ReportScene *report = m_scene->reportScreen();
        QVERIFY(report);
        report->releaseBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ReadAfterScene"));
        QCOMPARE(m_scene->currentIndex(), 0);
        QVERIFY(m_scene->attempts().isEmpty());
        // The model's clock still returns the same constant, so the new id has to differ by more
        // than the plain time.
        QVERIFY(m_scene->actionPanel()->voiceId() != QStringLiteral("W1#0#1700000000"));
    }

    void navigatingCancelsTheRecording()
    {
        startDrill();
        m_scene->actionPanel()->audioPanel()->recordReleased();
        QTRY_VERIFY(m_scene->actionPanel()->recordPanel()->isRecording());
        m_scene->pressNext();
        // Checked without waiting: pressNext() itself must end the recording. The short wait after
        // it shows that the cut-off clip is not sent for evaluation either.
        QVERIFY(!m_scene->actionPanel()->recordPanel()->isRecording());
        QTest::qWait(50);
        QCOMPARE(m_rig->server.requestCount(PracticeRig::EvalPath), 0);
    }

    void finishingWithoutAttemptsGoesBack()
    {
        // With a single sentence the first press of next already finishes the practice.
        startDrill(QJsonArray{PracticeRig::line("", "Hello.", "你好。")});
        // Must be announced before the press. It also acts as a check, because QTest fails a test
        // whose expected message does not arrive.
        QTest::ignoreMessage(QtCriticalMsg, "##reportInfo is null");
        m_scene->pressNext();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));
        QCOMPARE(m_rig->server.requestCount(PracticeRig::ReportPath), 0);
    }

    // Next on the last sentence while its score is on the way: the report
    // waits for the score and holds it.
    void finishingWaitsForThePendingScore()
    {
        startDrill(QJsonArray{PracticeRig::line("", "Hello.", "你好。")});
        QTRY_VERIFY(!m_scene->isWaiting());
        // Queued before the recording, so that its evaluation is the request held back.
        m_rig->server.enqueueReply(PracticeRig::EvalPath, Reply::hold());
        recordCurrent();
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        m_scene->pressNext();
        // The second press while the score is pending must be harmless: exactly one report request
        // is expected at the end.
        m_scene->pressNext();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ReadAfterScene"));
        QVERIFY(m_scene->actionPanel()->audioPanel()->isRecordWaiting());

        // The reply has to name the voice id of the recording, which is still the panel's current
        // one because the screen has not moved on.
        m_rig->server.releaseHeld(
            Reply::json(PracticeRig::evaluationReply(m_scene->actionPanel()->voiceId(), 77)));
        QTRY_COMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::ReportPath), 1);
        const QJsonArray rows = m_rig->server.requests(PracticeRig::ReportPath)
                                    .first()
                                    .json()
                                    .value("reportInfo")
                                    .toObject()
                                    .value("reportInfo")
                                    .toObject()
                                    .value("sentInfo")
                                    .toArray();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toObject().value("score").toInt(), 77);
    }

    // A scene asked for while another still loads: the screen ends on the
    // scene asked for last, whatever order the answers come in.
    void theSceneAskedForLastIsPractised()
    {
        // Only the request for A is held. The one for B, sent by startDrill(), gets the scripted
        // reply at once and so overtakes it.
        m_rig->server.enqueueReply(PracticeRig::ScenePath, Reply::hold());
        m_rig->router->display(QStringLiteral("QxHome"));
        m_rig->router->_on_start_practice_scene(QStringLiteral("A"), QStringLiteral("SENTENCE"));
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        startDrill(QJsonArray{PracticeRig::line("", "Bee.", "蜜蜂。")}, QStringLiteral("B"));
        m_rig->server.releaseHeld(Reply::json(PracticeRig::sceneReply(
            "A", "SENTENCE", QJsonArray{PracticeRig::line("", "Ay.", "啊。")})));
        QTest::qWait(100);
        QCOMPARE(m_scene->model()->sceneId(), QStringLiteral("B"));
        QCOMPARE(m_scene->sentence()->englishText(), QStringLiteral("Bee."));
        // One request for each scene: settling on B takes no reload.
        QCOMPARE(m_rig->server.requestCount(PracticeRig::ScenePath), 2);
    }

    // A "#" in the scene id: the score is shown and the wait ends; only the
    // attempt, whose sentence cannot be read from its id, is not kept.
    void aHashInTheSceneIdStillScores()
    {
        // The voice ids now begin with "W#1#0#", one "#" more than usual, so the index is no
        // longer where it is looked for.
        startDrill(sentences(), QStringLiteral("W#1"));
        QTRY_VERIFY(!m_scene->isWaiting());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("attempt without a sentence index"));
        recordCurrent();
        // The verdict is spoken although no attempt is stored, so scoring does not depend on the
        // index.
        QTRY_COMPARE(lastTtsText(), QStringLiteral("perfect"));
        QVERIFY(!m_scene->actionPanel()->audioPanel()->isRecordWaiting());
        QVERIFY(m_scene->attempts().isEmpty());
        // Recording is not blocked.
        recordCurrent();
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::EvalPath), 2);
    }

    void reportReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("logged");
        // An empty second column means that no message is expected for this reply.
        QTest::newRow("stored") << QByteArray(R"({"retCode":0})") << QString();
        QTest::newRow("refused") << QByteArray(R"({"retCode":3,"ErrorMsg":"报告过多"})")
                                 << QStringLiteral(
                                        "##server refused the practice report: 3 报告过多");
    }

    // Whatever the server says of the report, the report screen shows; a
    // refusal is logged with the server's words.
    void reportReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, logged);
        m_rig->server.setReply(PracticeRig::ReportPath, Reply::json(reply));
        startDrill(QJsonArray{PracticeRig::line("", "Hello.", "你好。")});
        QTRY_VERIFY(!m_scene->isWaiting());
        recordCurrent();
        QTRY_COMPARE(m_scene->attempts().size(), 1);
        if (!logged.isEmpty()) {
            QTest::ignoreMessage(QtCriticalMsg, logged.toUtf8().constData());
        }
        // The spy has to listen before the press, or a submission that finishes early would be
        // missed.
        QSignalSpy submitted(m_scene->findChild<PracticeReportSubmission *>(),
                             &PracticeReportSubmission::submitted);
        m_scene->pressNext();
        QVERIFY(submitted.wait(5000));
        QCOMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
    }

    // What a practice asked for and had no answer to when the learner left
    // never reaches the next one, and does not keep its channel from it.
    void nothingOfALeftPracticeReachesTheNext_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("translation") << PracticeRig::MtPath;
        QTest::newRow("score in flight") << PracticeRig::EvalPath;
        QTest::newRow("teacher's line") << PracticeRig::TtsPath;
    }

    void nothingOfALeftPracticeReachesTheNext()
    {
        QFETCH(QByteArray, path);
        m_rig->server.enqueueReply(path, Reply::hold());
        // Neither line has Chinese, so this one scene calls for a translation as well as for
        // speech, and the same steps serve all rows.
        startDrill(QJsonArray{PracticeRig::line("", "One."), PracticeRig::line("", "Two.")},
                   QStringLiteral("A"));
        // An evaluation is requested only after a recording. The other two requests come from
        // opening the scene.
        if (path == PracticeRig::EvalPath) {
            QTRY_VERIFY(!m_scene->isWaiting());
            recordCurrent();
        }
        QTRY_COMPARE(m_rig->server.heldCount(), 1);

        // Five seconds on, the second practice gets voice ids of its own.
        m_scene->model()->setClock([] { return PracticeRig::Now + 5; });
        // Counts from before the second practice starts, so the left practice's line would show up
        // as an extra start.
        QSignalSpy starts(m_scene->avatar(), &QXAIHuman::aihuman_speak_start);
        startDrill(QJsonArray{PracticeRig::line("", "Uno."), PracticeRig::line("", "Dos.")},
                   QStringLiteral("B"));
        // The left practice's request was given up: its connection closed.
        QTRY_COMPARE(m_rig->server.heldCount(), 0);
        QTRY_COMPARE(m_scene->sentence()->chineseText(), QStringLiteral("译文：Uno."));
        QTRY_VERIFY(!m_scene->isWaiting());
        QCOMPARE(lastTtsText(), QStringLiteral("Uno."));
        // One start for "Uno." and none for "One.", also in the row where the speech for "One."
        // was the request held.
        QCOMPARE(starts.size(), 1);

        // A recording in the new practice must get through to its score, which it could not if the
        // old request still occupied the channel.
        recordCurrent();
        QTRY_COMPARE(m_scene->attempts().size(), 1);
        QVERIFY(!m_scene->actionPanel()->audioPanel()->isRecordWaiting());
        QCOMPARE(
            m_rig->server.requests(PracticeRig::EvalPath).last().json().value("text").toString(),
            QStringLiteral("Uno."));
    }

    // Practise again on the report at once, while the "Well Done!" is still
    // being synthesised: the first line is heard and the farewell never.
    void practisingAgainAtOnceHearsTheFirstLine()
    {
        startDrill(QJsonArray{PracticeRig::line("", "Hello.", "你好。")});
        QTRY_VERIFY(!m_scene->isWaiting());
        recordCurrent();
        QTRY_COMPARE(m_scene->attempts().size(), 1);
        QTRY_COMPARE(lastTtsText(), QStringLiteral("perfect"));

        // Queued only after the verdict has been asked for, so that the hold catches the farewell
        // and not the verdict.
        m_rig->server.enqueueReply(PracticeRig::TtsPath, Reply::hold());
        m_scene->pressNext();
        QCOMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        QCOMPARE(lastTtsText(), ReadAfterScene::WellDoneText);
        // Over the report the farewell is still awaited.
        QTest::qWait(50);
        QCOMPARE(m_rig->server.heldCount(), 1);

        QSignalSpy starts(m_scene->avatar(), &QXAIHuman::aihuman_speak_start);
        m_scene->reportScreen()->releaseBack();
        // Leaving the report gives up the farewell: the held connection closes without having been
        // answered.
        QTRY_COMPARE(m_rig->server.heldCount(), 0);
        QTRY_VERIFY(!m_scene->isWaiting());
        // The first line is asked for once the scene is in again, which a
        // slow machine reaches after the waiting view is gone.
        QTRY_COMPARE(lastTtsText(), QStringLiteral("Hello."));
        QTRY_COMPARE(starts.size(), 1);
        // The count was already 1; waiting a little longer shows that no second start, such as a
        // late farewell, follows.
        QTest::qWait(100);
        QCOMPARE(starts.size(), 1);
        QCOMPARE(lastTtsText(), QStringLiteral("Hello."));
    }

    // Leaving while the teacher's line is synthesised and the next one waits
    // for the channel: neither is sent or played.
    void leavingDropsTheWaitingLine()
    {
        m_rig->server.enqueueReply(PracticeRig::TtsPath, Reply::hold());
        startDrill();
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        m_scene->pressNext();
        // The first line occupies the "tts" channel, so the second sentence's line has to queue
        // behind it. This makes sure something is waiting before the screen is left.
        QVERIFY(m_scene->avatar()->proxy()->hasPending("tts"));
        QSignalSpy starts(m_scene->avatar(), &QXAIHuman::aihuman_speak_start);
        m_rig->router->display(QStringLiteral("QxHome"));
        QTRY_COMPARE(m_rig->server.heldCount(), 0);
        QTest::qWait(100);
        // The one request is the held first line. The queued one must go with the screen and not
        // be sent when the channel falls free.
        QCOMPARE(m_rig->server.requestCount(PracticeRig::TtsPath), 1);
        QCOMPARE(starts.size(), 0);
    }
};

// Scenes, windows and mouse events need the GUI application that QTEST_MAIN sets up.
QTEST_MAIN(TestReadAfterScene)
#include "tst_readafterscene.moc"
