/*
 * Runs a scripted dialog, a read-after drill, a misread word and a free talk through the app's own
 * screens, then checks what the server stored of the first three. The server process is started
 * once, while each case builds a new app around it, so practices pile up over the run and history
 * sizes are compared with a count taken at the start of the case. A spoken turn keeps one order:
 * settle until the screen is ready, release the record button, speak into the record panel, settle
 * until the result has arrived.
 */
#include "ActionPanel.h"
#include "AudioPanel.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogSceneActionPanel.h"
#include "FreeTalkScene.h"
#include "KoutouServerProcess.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXSceneModel.h"
#include "ReadAfterScene.h"
#include "RecordContentItems.h"
#include "RecordPanel.h"
#include "RecordScene.h"
#include "ReportItem.h"
#include "ReportScene.h"
#include "RobotItem.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "ScenePager.h"
#include "ServerRig.h"
#include "UserHistory.h"
#include "UserItem.h"
#include "WordTipPanel.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// Every practice against the real koutou-server, with synthesised speech as
// the learner's voice: real speech, real scoring, real storage.
class TestPracticeE2e : public QObject
{
    Q_OBJECT

    // One warmed server for every case; each case gets a fresh app.
    KoutouServerProcess m_server;
    // Declared after the server, so even without cleanup() the app would be destroyed before the
    // process it talks to.
    std::unique_ptr<ServerRig> m_rig;

    // The "greetings" read-after drill from home, its players on the manual
    // clock; nullptr when its six sentences are not ready.
    ReadAfterScene *startGreetingsDrill()
    {
        // The screen is fetched by name before it is displayed, so its three players are silenced
        // before the practice can start one of them.
        auto *scene =
            qobject_cast<ReadAfterScene *>(m_rig->router->getSceneNodeByName("ReadAfterScene"));
        m_rig->silence(scene->avatar()->player());
        m_rig->silence(scene->robot()->player());
        m_rig->silence(scene->actionPanel()->echoPlayer());
        m_rig->router->display("QxHome");
        m_rig->router->_on_start_practice_scene("greetings", "SENTENCE");
        // Both conditions count: the sentences are in and the scene has stopped waiting. A timeout
        // ends in nullptr, so callers check the pointer before they use it.
        const bool ready =
            m_rig->settle([&] { return scene->sentenceCount() == 6 && !scene->isWaiting(); });
        return ready ? scene : nullptr;
    }

    // Straight on to the last sentence and past it, to the report.
    static void finishDrill(ReadAfterScene *scene)
    {
        // The loop stops on the last index, and only the extra press after it leaves the drill.
        // From index 2 of six sentences that is three presses to reach index 5 and a fourth for
        // the report.
        while (scene->currentIndex() < scene->sentenceCount() - 1) {
            scene->pressNext();
        }
        scene->pressNext();
    }

    // Every call sends a new request, so it can be polled inside settle(). It asks for 50 entries
    // at most; the "one more than before" checks hold only while the learner's history stays below
    // that.
    QJsonArray history()
    {
        return m_rig
            ->call(QStringLiteral("/logic/content/getPracticeHistory"),
                   QJsonObject{{"userId", "13800138000"}, {"start", 0}, {"count", 50}})
            .value("SceneInfoItems")
            .toArray();
    }

private slots:
    void initTestCase()
    {
        // A skip here, in initTestCase(), skips all the cases of the class, not just one.
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("this build has no koutou-server");
        }
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    }

    void init()
    {
        m_rig = std::make_unique<ServerRig>();
        // The base URL joins the app to the server that is already running.
        m_rig->start(m_server.baseUrl());
    }

    void cleanup() { m_rig.reset(); }

    void dialogToAStoredReportAndBack()
    {
        // Earlier cases may have stored practices on the shared server, so only the growth from
        // this number means something.
        const int storedBefore = history().size();
        ConversationPractice *practice = m_rig->startDialogPractice("weather-talk");
        QVERIFY(practice);

        // Say every suggested line until the report shows.
        int attempts = 0;
        // The bound of 12 ends the loop when lines are spoken but the dialog never reaches its
        // report.
        while (m_rig->router->currentDisplayName() == "DialogScene" && attempts < 12) {
            // The wait ends in one of two ways: the dialog has given way to another screen, or the
            // next line can be spoken. Comparing the voice ids ties the hint to the robot's latest
            // line, so a hint left from the turn before does not count as ready.
            QVERIFY2(m_rig->settle([&] {
                return m_rig->router->currentDisplayName() != "DialogScene" ||
                       (practice->hint() && practice->lastRobotItem() &&
                        practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                        !practice->actionPanel()->isWaiting());
            }),
                     "the robot never suggested the next line");
            // The wait above also succeeds once the dialog is over, and then there is no further
            // line to say.
            if (m_rig->router->currentDisplayName() != "DialogScene") {
                break;
            }
            // Taken before speaking, because the only sign of a scored recording used here is one
            // more user item than this.
            const int scored = practice->conversation()->itemsOf<UserItem>().size();
            practice->actionPanel()->recordReleased();
            QVERIFY(m_rig->speak(practice->actionPanel()->recordPanel(), practice->hint()->en));
            QVERIFY2(m_rig->settle([&] {
                return practice->conversation()->itemsOf<UserItem>().size() > scored;
            }),
                     "the recording was never scored");
            ++attempts;
        }
        QCOMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
        // Synthesised speech of the right sentence passes at once.
        QCOMPARE(attempts, 3);
        for (UserItem *item : practice->conversation()->itemsOf<UserItem>()) {
            QVERIFY2(item->getPronScore() > 60, qPrintable(item->getEnString()));
        }

        // The report is stored on the server, and its recordings with it.
        QVERIFY(m_rig->settle([&] { return history().size() == storedBefore + 1; }, 10000));
        // The checks rely on the list being newest first, so the practice just stored is entry 0.
        const QJsonObject newest = history().first().toObject();
        QCOMPARE(newest.value("scId").toString(), QStringLiteral("weather-talk"));
        // The list entry supplies the report id, and the whole report is fetched with it.
        const QJsonObject stored =
            m_rig
                ->call("/logic/content/getPracticeInfoById",
                       {{"userId", "13800138000"}, {"reportId", newest.value("reportId")}})
                .value("ReportInfo")
                .toObject();
        // One stored sentence for each of the three spoken lines.
        QCOMPARE(stored.value("reportInfo").toObject().value("sentInfo").toArray().size(), 3);

        // This viewer is built by hand and fed the stored report directly, without going through
        // the history screen. Its player is silenced before the content goes in.
        auto *viewer = new RecordScene(m_rig->router.get());
        m_rig->router->appendScreen(viewer);
        m_rig->silence(viewer->player());
        viewer->updateContent(stored);
        const QString firstVoiceId = viewer->items()->itemAt(0)->voiceId();
        viewer->items()->itemAt(0)->pressPlay();
        // Pressing play makes the viewer obtain the recording first; playing is checked only after
        // it is in the cache.
        QVERIFY(m_rig->settle([&] { return viewer->hasCached(firstVoiceId); }, 10000));
        QVERIFY(viewer->player()->isPlaying());
        // If the practice still holds recordings, the id from the server must be among them; an
        // empty set is accepted as well.
        QVERIFY(practice->recordings().isEmpty() || practice->recordings().contains(firstVoiceId));
    }

    void readAfterDrill()
    {
        const int storedBefore = history().size();
        ReadAfterScene *scene = startGreetingsDrill();
        QVERIFY(scene);

        // The first two sentences, then straight to the end.
        for (int i = 0; i < 2; ++i) {
            // The text comes from the model at the current index, so the spoken words follow the
            // drill even if its sentences change.
            const QString english = scene->model()->itemAt(scene->currentIndex())->englishText;
            scene->actionPanel()->audioPanel()->recordReleased();
            QVERIFY(m_rig->speak(scene->actionPanel()->recordPanel(), english));
            // Attempts are keyed by sentence index, so round i waits for its own result and not
            // for an earlier one.
            QVERIFY(m_rig->settle([&] { return scene->attempts().contains(i); }));
            // Scored for real: every word of the sentence marked.
            const PracticeAttempt attempt = scene->attempts().value(i);
            // A marked word closes with [/color], so counting the closing tags counts marked
            // words; three is the lower bound asked of both sentences.
            QVERIFY2(attempt.pronunciation > 0 &&
                         attempt.displayText.count(QStringLiteral("[/color]")) >= 3,
                     qPrintable(attempt.displayText));
            scene->pressNext();
        }
        finishDrill(scene);
        QCOMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
        // Polled, because the report can be on screen before the server has stored the practice.
        QVERIFY(m_rig->settle([&] { return history().size() == storedBefore + 1; }, 10000));
        QCOMPARE(history().first().toObject().value("scId").toString(),
                 QStringLiteral("greetings"));
    }

    // A word said wrong gets its tip on the report, and the stored report
    // shows the same tip when the learner opens it again from the history.
    void aMisreadWordKeepsItsTipInTheHistory()
    {
        const int storedBefore = history().size();
        ReadAfterScene *scene = startGreetingsDrill();
        QVERIFY(scene);
        // Two presses move the drill from index 0 to index 2, the sentence checked next; the
        // skipped ones get no attempt.
        scene->pressNext();
        scene->pressNext();
        QCOMPARE(scene->model()->itemAt(scene->currentIndex())->englishText,
                 QStringLiteral("Nice to meet you."));
        // n said as l.
        scene->actionPanel()->audioPanel()->recordReleased();
        QVERIFY(
            m_rig->speak(scene->actionPanel()->recordPanel(), QStringLiteral("Lice to meet you.")));
        QVERIFY(m_rig->settle([&] { return scene->attempts().contains(2); }));
        const PracticeAttempt attempt = scene->attempts().value(2);
        // Without judged words there is no issue or tip to follow, so the rest of the case is
        // skipped.
        if (attempt.words.isEmpty()) {
            QSKIP("the server scores without the neural models, which judge each word");
        }
        finishDrill(scene);
        auto *report = qobject_cast<ReportScene *>(m_rig->router->currentScreen());
        QVERIFY(report);
        // Six sentences were in the drill but only one was spoken, and only that one gets a row.
        QCOMPARE(report->items()->rowCount(), 1);
        // Words and pieces are kept as copies here, because the report is closed before the
        // history viewer shows its own.
        const QList<EvaluatedWord> shown = report->items()->itemAt(0)->words();
        const QVariantList shownPieces = report->items()->itemAt(0)->pieces();
        // "Nice to meet you." has four words, and index 0 is the misread one.
        QCOMPARE(shown.size(), 4);
        const EvaluatedWord nice = shown.at(0);
        QCOMPARE(nice.word, QStringLiteral("Nice"));
        QVERIFY2(nice.hasTip(), qPrintable(attempt.displayText));
        QCOMPARE(nice.issue, QStringLiteral("l_n"));
        report->releaseFinish();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));

        // The history's newest entry opens the viewer with the same words.
        QVERIFY(m_rig->settle([&] { return history().size() == storedBefore + 1; }, 10000));
        // From here on the name history means this screen and hides the method, so the polling
        // above has to come first.
        UserHistory *history = m_rig->openHistoryHeadedBy(QStringLiteral("greetings"));
        QVERIFY(history);
        SceneCard *entry = history->pager()->cards()->shownAt(0);
        // With desktop mode off, a press at 0 and a release at 60 on the same point make a tap,
        // which opens the entry.
        entry->setDesktop(false);
        entry->press(QPointF(10, 10), 0);
        entry->release(QPointF(10, 10), 60);
        QVERIFY(m_rig->settle(
            [&] { return m_rig->router->currentDisplayName() == RecordScene::SceneName; }, 20000));
        auto *viewer = qobject_cast<RecordScene *>(m_rig->router->currentScreen());
        QVERIFY(viewer);
        m_rig->silence(viewer->player());
        m_rig->silence(viewer->items()->teacherPlayer());
        QCOMPARE(viewer->items()->rowCount(), 1);
        ReportItem *row = viewer->items()->itemAt(0);
        QCOMPARE(row->englishText(), attempt.displayText);
        QCOMPARE(row->pieces(), shownPieces);
        const QList<EvaluatedWord> stored = row->words();
        QCOMPARE(stored.size(), shown.size());
        // The sizes were compared just before, so at(i) stays in range for both lists.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QCOMPARE(stored.at(i).word, shown.at(i).word);
            QCOMPARE(stored.at(i).score, shown.at(i).score);
            QCOMPARE(stored.at(i).issue, shown.at(i).issue);
            QCOMPARE(stored.at(i).tip, shown.at(i).tip);
        }

        // Tapped, the word opens its tip; the teacher says it slowly.
        WordTipPanel *tip = viewer->items()->wordTip();
        row->tapWord(0);
        QVERIFY(tip->isOpen());
        QCOMPARE(tip->word(), QStringLiteral("Nice"));
        QCOMPARE(tip->tip(), nice.tip);
        QVERIFY(tip->recordingAvailable());
        // The spy has to exist before hearTeacher(), or a signal sent at once would be missed.
        QSignalSpy teacher(viewer->items(), &RecordContentItems::teacher_word_started);
        tip->hearTeacher();
        QVERIFY(m_rig->settle([&] { return !teacher.isEmpty(); }, 30000, false));
        QVERIFY(viewer->items()->teacherPlayer()->isPlaying());
        QVERIFY(tip->message().isEmpty());
        // And the learner's own recording, fetched from the server.
        tip->hearMine();
        QVERIFY(m_rig->settle([&] { return viewer->hasCached(row->voiceId()); }, 10000, false));
        QVERIFY(viewer->player()->isPlaying());
        // The two players must not sound together: starting the learner's recording has stopped
        // the teacher's.
        QVERIFY(!viewer->items()->teacherPlayer()->isPlaying());
        viewer->releaseBack();
        QCOMPARE(m_rig->router->currentDisplayName(), UserHistory::SceneName);
    }

    void freeTalkTurns()
    {
        m_rig->router->display("QxHome");
        FreeTalkScene *talk = FreeTalkScene::open(m_rig->router.get());
        ConversationPractice *practice = talk->practice();
        m_rig->silence(practice->avatar()->player());
        m_rig->silence(practice->robot()->player());

        for (int turn = 0; turn < 2; ++turn) {
            // The same readiness rule as in the dialog, but without a way out to a report, since
            // two turns are expected to stay in the talk.
            QVERIFY(m_rig->settle([&] {
                return practice->hint() && practice->lastRobotItem() &&
                       practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                       !practice->actionPanel()->isWaiting();
            }));
            practice->actionPanel()->recordReleased();
            QVERIFY(m_rig->speak(practice->actionPanel()->recordPanel(), practice->hint()->en));
            // The pair index grows by one for each finished turn: 1 after the first answer, 2
            // after the second.
            QVERIFY(m_rig->settle([&] { return talk->pairIndex() == turn + 1; }));
        }
        QCOMPARE(practice->conversation()->itemsOf<UserItem>().size(), 2);
        // The history holds the teacher's lines and the answers as recognised.
        QCOMPARE(talk->history().size(), 5);
        // Entry 0 is the teacher's opening and entry 1 the first answer. section(':', 1) drops
        // everything up to the first colon, so a speaker label with no recognised text after it
        // fails.
        QVERIFY(!talk->history().at(1).section(':', 1).trimmed().isEmpty());
    }
};

QTEST_MAIN(TestPracticeE2e)
#include "tst_practice_e2e.moc"
