#include "ActionPanel.h"
#include "AudioPanel.h"
#include "PracticeRig.h"
#include "QXAIHuman.h"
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

#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;

// The read-after practice against a scripted server: sentences, verdicts,
// navigation, the report and what must not leak from one practice to the next.
class TestReadAfterScene : public QObject
{
    Q_OBJECT

    std::unique_ptr<PracticeRig> m_rig;
    ReadAfterScene *m_scene = nullptr;

    static QJsonArray sentences()
    {
        return QJsonArray{PracticeRig::line("", "Good morning.", "早上好。"),
                          PracticeRig::line("", "How are you?"),
                          PracticeRig::line("", "See you later.", "回头见。")};
    }

    void startDrill(const QJsonArray &lines = sentences(),
                    const QString &sceneId = QStringLiteral("W1"))
    {
        m_rig->server.setReply(PracticeRig::ScenePath,
                               Reply::json(PracticeRig::sceneReply(sceneId, "SENTENCE", lines)));
        m_rig->router->display(QStringLiteral("QxHome"));
        const int requests = m_rig->server.requestCount(PracticeRig::ScenePath);
        m_rig->router->_on_start_practice_scene(sceneId, QStringLiteral("SENTENCE"));
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::ScenePath), requests + 1);
        QTRY_COMPARE(m_scene->model()->sceneId(), sceneId);
        QTRY_COMPARE(m_scene->sentenceCount(), int(lines.size()));
    }

    void recordCurrent()
    {
        m_scene->actionPanel()->audioPanel()->recordReleased();
        QTRY_VERIFY(m_scene->actionPanel()->recordPanel()->isRecording());
        m_rig->host.enqueueChunk(PracticeRig::speechChunk());
        m_scene->actionPanel()->recordPanel()->confirm();
    }

    QString lastTtsText() const
    {
        return m_rig->server.requests(PracticeRig::TtsPath).last().json().value("data").toString();
    }

private slots:
    void init()
    {
        m_rig = std::make_unique<PracticeRig>();
        QVERIFY(m_rig->start());
        m_scene = qobject_cast<ReadAfterScene *>(
            m_rig->router->getSceneNodeByName(QStringLiteral("ReadAfterScene")));
        QVERIFY(m_scene);
        m_scene->model()->setClock([] { return PracticeRig::Now; });
        m_rig->silence(m_scene->avatar()->player());
        m_rig->silence(m_scene->robot()->player());
        m_rig->silence(m_scene->actionPanel()->echoPlayer());
    }

    void cleanup() { m_rig.reset(); }

    void verdicts_data()
    {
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
        QCOMPARE(m_scene->actionPanel()->voiceId(), QStringLiteral("W1#0#1700000000"));
        QTRY_VERIFY(!m_scene->isWaiting());
        QCOMPARE(lastTtsText(), QStringLiteral("Good morning."));
        QVERIFY(!m_scene->actionPanel()->audioPanel()->isPlayWaiting());

        // A sentence without Chinese gets a machine translation.
        m_scene->pressNext();
        QVERIFY(m_scene->isPreviousVisible());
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
        m_rig->setScores({75, 90});
        recordCurrent();
        QTRY_COMPARE(m_scene->attempts().size(), 1);
        QTRY_COMPARE(lastTtsText(), QStringLiteral("good"));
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
        const QJsonObject scores = m_rig->server.requests(PracticeRig::ReportPath)
                                       .first()
                                       .json()
                                       .value("reportInfo")
                                       .toObject()
                                       .value("reportInfo")
                                       .toObject();
        const QJsonArray rows = scores.value("sentInfo").toArray();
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
        QVERIFY(m_scene->actionPanel()->voiceId() != QStringLiteral("W1#0#1700000000"));
    }

    void navigatingCancelsTheRecording()
    {
        startDrill();
        m_scene->actionPanel()->audioPanel()->recordReleased();
        QTRY_VERIFY(m_scene->actionPanel()->recordPanel()->isRecording());
        m_scene->pressNext();
        QVERIFY(!m_scene->actionPanel()->recordPanel()->isRecording());
        QTest::qWait(50);
        QCOMPARE(m_rig->server.requestCount(PracticeRig::EvalPath), 0);
    }

    void finishingWithoutAttemptsGoesBack()
    {
        startDrill(QJsonArray{PracticeRig::line("", "Hello.", "你好。")});
        QTest::ignoreMessage(QtCriticalMsg, "##reportInfo is null");
        m_scene->pressNext();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));
        QCOMPARE(m_rig->server.requestCount(PracticeRig::ReportPath), 0);
    }

    void translationOfAnEarlierPracticeIsDropped()
    {
        m_rig->server.setHandler(PracticeRig::MtPath, nullptr);
        m_rig->server.setReply(PracticeRig::MtPath, Reply::hold());
        startDrill(QJsonArray{PracticeRig::line("", "One."), PracticeRig::line("", "Two.")},
                   QStringLiteral("A"));
        QTRY_COMPARE(m_rig->server.heldCount(), 1);

        startDrill(QJsonArray{PracticeRig::line("", "Uno."), PracticeRig::line("", "Dos.", "二。")},
                   QStringLiteral("B"));
        QSignalSpy arrived(m_scene->robot(), &QXAIRobot::mt_result_generated);
        m_rig->server.releaseHeld(Reply::json(R"({"retCode":0,"text":"一。","resourceId":"0"})"));
        QVERIFY(arrived.wait(5000));
        QCOMPARE(m_scene->model()->itemAt(0)->chineseText, QString());
        QCOMPARE(m_scene->sentence()->chineseText(), QString());
    }

    void lateScoreOfAnEarlierPracticeIsDropped()
    {
        m_rig->server.setHandler(PracticeRig::EvalPath, nullptr);
        m_rig->server.setReply(PracticeRig::EvalPath, Reply::hold());
        startDrill();
        recordCurrent();
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        const QString oldVoiceId = m_scene->actionPanel()->voiceId();

        m_scene->model()->setClock([] { return PracticeRig::Now + 5; });
        startDrill(sentences(), QStringLiteral("W2"));
        QSignalSpy arrived(m_scene->avatar(), &QXAIHuman::aihuman_eval_result_generated);
        m_rig->server.releaseHeld(Reply::json(PracticeRig::evaluationReply(oldVoiceId, 99)));
        QVERIFY(arrived.wait(5000));
        QVERIFY(m_scene->attempts().isEmpty());
    }
};

QTEST_MAIN(TestReadAfterScene)
#include "tst_readafterscene.moc"
