/*
 * Drives the dialog practice through its public objects while a scripted HTTP server plays the
 * speech, scoring, translation and report services. A test scripts the replies it needs, starts a
 * scene through the router, then moves the conversation on by letting clips play out and by
 * recording answers. Results are read back from three places: the bubbles in the conversation
 * list, the requests the server received, and the name of the screen the router shows. The helpers
 * have a fixed order: start the dialog, hear the teacher, wait for the robot's hint bubble, then
 * record. All of them work on the rig and scene that are rebuilt before every test.
 */
#include "AlertPanel.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogScene.h"
#include "DialogSceneActionPanel.h"
#include "LoadState.h"
#include "PracticeRig.h"
#include "PracticeStage.h"
#include "WaitPanel.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXProgressBar.h"
#include "RecordContentItems.h"
#include "RecordHead.h"
#include "RecordPanel.h"
#include "ReplyText.h"
#include "ReportScene.h"
#include "RobotItem.h"
#include "TeacherItem.h"
#include "UserItem.h"
#include "WordTipPanel.h"

#include "ResultPanel.h"
#include "RobotHintPanel.h"
#include "ShownView.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QSignalSpy>
#include <QTest>

// A statically linked QML plugin has to be referenced from the executable. Without this line the
// Koutou module may not be registered, and the two tests that load DialogSceneView.qml depend on
// it.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

using Reply = ScriptedHttpServer::Reply;

// The dialog practice against a scripted server: the road from the first
// teacher line to the report, retries, failures and leaving mid-way.
class TestDialogScene : public QObject
{
    Q_OBJECT

    std::unique_ptr<PracticeRig> m_rig;
    // Borrowed from the rig's router and never deleted here. It is valid from init() until
    // cleanup() drops the rig.
    DialogScene *m_scene = nullptr;

    // Dereferences m_scene unchecked, so this and list() work only between init() and cleanup().
    ConversationPractice *practice() const { return m_scene->practice(); }
    ConversationModel *list() const { return practice()->conversation(); }

    // Four lines make two pairs, the teacher's line first and the learner's second, which is why
    // the progress bar is expected to count to 2. The tab in the first line checks the text
    // cleaning. The second line has no Chinese, so its hint bubble starts with the translating
    // placeholder.
    static QJsonArray dialogLines()
    {
        return QJsonArray{PracticeRig::line("Waiter", "Good evening.\tWelcome!", "晚上好，欢迎！"),
                          PracticeRig::line("Guest", "A table for two, please."),
                          PracticeRig::line("Waiter", "Right this way."),
                          PracticeRig::line("Guest", "Thank you.", "谢谢。")};
    }

    // Belongs to the test object and not to the rig, so it outlives every scene shown through it.
    // The tests that use it add the import path themselves.
    QQmlEngine m_engine;

    // Scripts the scene reply and starts scene S1 the way the router's slot is called by a real
    // start. Calling it again within a test starts another practice on the same rig.
    void startDialog(const QJsonArray &lines = dialogLines())
    {
        // The reply must be in place before the start, because starting is what sends the scene
        // request.
        m_rig->server.setReply(PracticeRig::ScenePath,
                               Reply::json(PracticeRig::sceneReply("S1", "DIALOG", lines)));
        // Showing "Scene" first makes it the screen that back and finish return to; several tests
        // compare against that name.
        m_rig->router->display(QStringLiteral("Scene"));
        m_rig->router->_on_start_practice_scene(QStringLiteral("S1"), QStringLiteral("DIALOG"));
    }

    // Lets the teacher's (or robot's) clip play to its end.
    void playOut()
    {
        // Moves the rig's clock past the clip length with 100 ms to spare, so no test sits through
        // real playback. The end of speech is then polled, for the teacher and the robot alike.
        m_rig->clock.advanceMs(PracticeRig::ClipMs + 100);
        QTRY_VERIFY(!practice()->avatar()->isSpeaking() && !practice()->robot()->isSpeaking());
    }

    // Waits until the teacher speaks the line, then lets it finish.
    void hearTeacher(int teacherBubbles)
    {
        // The argument is the total number of teacher bubbles expected in the list so far, not an
        // index: the second line is awaited with 2. The bubble is awaited before the speech, and
        // the speech before playing out, since advancing the clock before the clip has started
        // would not end it.
        QTRY_COMPARE(list()->itemsOf<TeacherItem>().size(), teacherBubbles);
        QTRY_VERIFY(practice()->avatar()->isSpeaking());
        playOut();
    }

    // Records the current hint and confirms it.
    void recordAnswer()
    {
        // The current hint is the line the recording is scored against, so callers first wait for
        // the robot's bubble. It gives both the text and the voice id of the scoring request.
        QVERIFY(practice()->hint().has_value());
        practice()->actionPanel()->recordReleased();
        QTRY_VERIFY(practice()->actionPanel()->recordPanel()->isRecording());
        // The speech is queued only once recording has begun and before it is confirmed, so the
        // confirmed clip has sound in it.
        m_rig->host.enqueueChunk(PracticeRig::speechChunk());
        m_rig->host.enqueueChunk(PracticeRig::speechChunk());
        practice()->actionPanel()->recordPanel()->confirm();
        // The clip is handed on once the host's capture loop has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!practice()->actionPanel()->recordPanel()->isRecording(), 10000);
    }

private slots:
    // Qt Test runs this before every test function and again for every data row, so bubbles,
    // request counts and scripted replies never carry over from one case to the next.
    void init()
    {
        m_rig = std::make_unique<PracticeRig>();
        QVERIFY(m_rig->start());
        m_scene = qobject_cast<DialogScene *>(
            m_rig->router->getSceneNodeByName(QStringLiteral("DialogScene")));
        QVERIFY(m_scene);
        // A fixed clock makes voice ids predictable: their last part is the time, as in
        // S1#1#1700000000. A test that needs a different id for the same line sets a later time.
        m_scene->setClock([] { return PracticeRig::Now; });
        // The teacher, the robot and the learner's own recording each play through a separate
        // player, so all three are handed to the rig.
        m_rig->silence(practice()->avatar()->player());
        m_rig->silence(practice()->robot()->player());
        m_rig->silence(practice()->actionPanel()->echoPlayer());
    }

    // The scene goes away with the rig, so the pointer is cleared straight after and nothing may
    // call practice() or list() from here on.
    void cleanup()
    {
        m_rig.reset();
        m_scene = nullptr;
    }

    // Walks both pairs of dialogLines() with passing scores and checks, at each stage, the bubble
    // added, the request sent and the screen shown.
    void happyPathToTheReport()
    {
        startDialog();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("DialogScene"));
        // The scene counts as waiting from the start until the first teacher line is ready, which
        // is why this is checked at once and its end is polled further down.
        QVERIFY(m_scene->isWaiting());
        QCOMPARE(m_scene->backNodeName(), QStringLiteral("Scene"));

        // The first teacher line, without its tab, spoken by the teacher.
        QTRY_COMPARE(list()->itemsOf<TeacherItem>().size(), 1);
        TeacherItem *first = list()->itemsOf<TeacherItem>().first();
        // The tab is removed and not replaced by a space: "Good evening.\tWelcome!" becomes "Good
        // evening.Welcome!". The same cleaned text serves as the bubble's voice id and as the text
        // sent for speech.
        QCOMPARE(first->englishText(), QStringLiteral("Good evening.Welcome!"));
        QCOMPARE(first->voiceId(), QStringLiteral("Good evening.Welcome!"));
        QCOMPARE(first->chineseText(), QStringLiteral("晚上好，欢迎！"));
        QTRY_VERIFY(!m_scene->isWaiting());
        QVERIFY(!first->isWaiting());
        QCOMPARE(
            m_rig->server.requests(PracticeRig::TtsPath).first().json().value("data").toString(),
            QStringLiteral("Good evening.Welcome!"));
        // Progress is counted in pairs, not lines: the first teacher line already shows 1 of 2.
        QCOMPARE(practice()->actionPanel()->progressBar()->progress(), 1);
        QCOMPARE(practice()->actionPanel()->progressBar()->total(), 2);

        // When she has finished, the robot suggests the learner's line.
        playOut();
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        RobotItem *hint = list()->itemsOf<RobotItem>().first();
        // A learner's voice id is the scene id, the line's zero-based place in the scene's list
        // and the start time, joined by '#'. "A table for two, please." is the second line, hence
        // 1.
        QCOMPARE(hint->voiceId(), QStringLiteral("S1#1#1700000000"));
        // The scene gave no Chinese for this line, so the bubble shows the placeholder until a
        // translation is asked for and arrives.
        QCOMPARE(hint->chineseText(), ConversationPractice::TranslatingText);

        // The learner says it; it is scored against the line and passes.
        m_rig->setScores({85, 90});
        recordAnswer();
        QTRY_COMPARE(list()->itemsOf<UserItem>().size(), 1);
        const auto evalRequest = m_rig->server.requests(PracticeRig::EvalPath).first().json();
        QCOMPARE(evalRequest.value("text").toString(), QStringLiteral("A table for two, please."));
        // The request carries the hint's voice id, which ties the score to the line that was
        // suggested.
        QCOMPARE(evalRequest.value("voiceId").toString(), QStringLiteral("S1#1#1700000000"));
        QVERIFY(!practice()->actionPanel()->isWaiting());

        // The next pair.
        hearTeacher(2);
        // Passing the first line moved the bar to the second pair, 2 of 2.
        QCOMPARE(practice()->actionPanel()->progressBar()->progress(), 2);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 2);
        recordAnswer();

        // The end: "Well Done!", the report stored and shown.
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::ReportPath), 1);
        const QJsonObject record = m_rig->server.requests(PracticeRig::ReportPath).first().json();
        QCOMPARE(record.value("userId").toString(), QStringLiteral("13800138000"));
        // Two levels use the key "reportInfo": the outer one holds the practice record with scene
        // id and type, and the one inside it holds the scores.
        const QJsonObject practiceRecord = record.value("reportInfo").toObject();
        QCOMPARE(practiceRecord.value("scId").toString(), QStringLiteral("S1"));
        QCOMPARE(practiceRecord.value("scType").toString(), QStringLiteral("DIALOG"));
        const QJsonObject scores = practiceRecord.value("reportInfo").toObject();
        // The mean of 85 and 90 is 87.5, which is reported as 88. The report screen must show the
        // same rounded figure as the stored record.
        QCOMPARE(scores.value("totalScore").toInt(), 88);
        QCOMPARE(scores.value("sentInfo").toArray().size(), 2);
        QCOMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
        // The farewell is polled as the latest speech request, since it is sent around the change
        // of screen and need not have arrived when the report appears.
        QTRY_VERIFY(
            m_rig->server.requests(PracticeRig::TtsPath).last().json().value("data").toString() ==
            DialogScene::WellDoneText);
        ReportScene *report = m_scene->reportScreen();
        QVERIFY(report);
        QCOMPARE(report->items()->rowCount(), 2);
        QCOMPARE(report->head()->totalText(), QStringLiteral("88"));

        // Finish returns to where the practice was started.
        report->releaseFinish();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("Scene"));
    }

    // A reply that judges each word: a red word with a tip opens the tip
    // panel; the teacher says it slowly with her mouth at the sound's shape,
    // the learner hears the recording again, and the dialog goes on as ever.
    void aWordWithATipOpensItsPanel()
    {
        startDialog();
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        // The sentence as the service marks it, with each of its five words in its own colour tag.
        // The number of words here has to agree with the list below for the bubble to be cut into
        // pieces.
        const QString marked = QStringLiteral(
            "[color=#00ac73]A[/color] [color=#ff4d4f]table[/color] [color=#00ac73]for[/color] "
            "[color=#00ac73]two,[/color] [color=#ff4d4f]please.[/color]");
        // Issue and tip default to empty, which stands for a word the service has no advice on.
        auto word = [](const char *text, int score, const char *issue = "", const char *tip = "") {
            return QJsonObject{{"word", text}, {"score", score}, {"issue", issue}, {"tip", tip}};
        };
        // One entry for each marked word, punctuation included. "table" is low and has a tip;
        // "please." is lower still but has none, so the pair shows that the tip decides whether a
        // panel opens, not the score.
        const QJsonArray words{word("A", 90), word("table", 30, "ae_e", "æ 嘴张大、舌位放低"),
                               word("for", 88), word("two,", 85), word("please.", 20)};
        // The handler holds marked and words by reference, so both must stay alive for as long as
        // this test can receive a scoring request.
        m_rig->server.setHandler(PracticeRig::EvalPath, [&](const ScriptedHttpServer::Request &r) {
            // The total of 85 passes although two words are red, so the dialog goes on to the
            // second teacher line while the first answer's bubble can still be tapped.
            const QJsonObject result{{"total", 85},
                                     {"pron", 85},
                                     {"flu", 85},
                                     {"text", "a tebble for two please"},
                                     {"displayText", marked},
                                     {"words", words}};
            // The voice id is echoed from the request, so the answer belongs to the recording just
            // sent.
            return Reply::json(QJsonDocument(QJsonObject{{"retCode", 0},
                                                         {"voiceId", r.json().value("voiceId")},
                                                         {"evalResult", result}})
                                   .toJson(QJsonDocument::Compact));
        });
        recordAnswer();
        QTRY_COMPARE(list()->itemsOf<UserItem>().size(), 1);
        UserItem *bubble = list()->itemsOf<UserItem>().first();
        QCOMPARE(bubble->pieces().size(), 5);
        WordTipPanel *tip = practice()->wordTip();

        // "please." is red but has no tip: nothing opens.
        bubble->tapWord(4);
        QVERIFY(!tip->isOpen());
        QVERIFY(practice()->avatar()->heldViseme().isEmpty());

        // The next line comes; once she has said it, "table" is opened.
        hearTeacher(2);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 2);
        // The bubble tapped belongs to the previous answer: a tip can be opened on an earlier line
        // after the dialog has moved on.
        bubble->tapWord(1);
        QVERIFY(tip->isOpen());
        QCOMPARE(tip->word(), QStringLiteral("table"));
        QCOMPARE(tip->tip(), QStringLiteral("æ 嘴张大、舌位放低"));
        QVERIFY(tip->recordingAvailable());
        QCOMPARE(practice()->avatar()->heldViseme(), QStringLiteral("1"));
        QCOMPARE(practice()->avatar()->currentFrameId(), QStringLiteral("1_5"));
        QVERIFY(practice()->avatar()->lips()->isVisible());

        // Said slowly through the teacher's voice, then the mouth holds the shape again.
        const int ttsBefore = m_rig->server.requestCount(PracticeRig::TtsPath);
        tip->hearTeacher();
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::TtsPath), ttsBefore + 1);
        const QJsonObject said = m_rig->server.requests(PracticeRig::TtsPath).last().json();
        QCOMPARE(said.value("data").toString(), QStringLiteral("table"));
        QCOMPARE(said.value("speakerId").toString(), QStringLiteral("1"));
        QCOMPARE(said.value("speed").toDouble(), WordTipPanel::SlowSpeed);
        QTRY_VERIFY(practice()->avatar()->isSpeaking());
        playOut();
        // The end of the word's clip must bring the mouth back to the held frame and not to the
        // resting frame 0_1, because the tip is still open.
        QCOMPARE(practice()->avatar()->currentFrameId(), QStringLiteral("1_5"));
        // No second hint bubble for the line already shown.
        QCOMPARE(list()->itemsOf<RobotItem>().size(), 2);

        tip->hearMine();
        QVERIFY(practice()->actionPanel()->echoPlayer()->isPlaying());

        // Recording the next answer closes the tip; the mouth rests again.
        practice()->actionPanel()->echoPlayer()->stop();
        practice()->actionPanel()->recordReleased();
        QVERIFY(!tip->isOpen());
        QVERIFY(practice()->avatar()->heldViseme().isEmpty());
        QCOMPARE(practice()->avatar()->currentFrameId(), QStringLiteral("0_1"));
    }

    // Replies without "words", or with ones that do not fit the sentence,
    // show the marked sentence as one label and open nothing.
    void repliesWithoutWordsShowAsBefore_data()
    {
        QTest::addColumn<QJsonValue>("words");
        // An undefined value stands for a reply without the key at all: the handler below inserts
        // "words" only when the value is defined.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("not a list") << QJsonValue(QStringLiteral("table"));
        // One entry against the two words of the marked sentence. It has a low score, an issue and
        // a tip, so only the count keeps the panel from opening.
        QTest::newRow("count not matching") << QJsonValue(
            QJsonArray{QJsonObject{{"word", "A"}, {"score", 30}, {"issue", "th"}, {"tip", "t"}}});
    }

    void repliesWithoutWordsShowAsBefore()
    {
        QFETCH(QJsonValue, words);
        startDialog();
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        m_rig->server.setHandler(PracticeRig::EvalPath, [&](const ScriptedHttpServer::Request &r) {
            QJsonObject result{
                {"total", 85},
                {"pron", 85},
                {"flu", 85},
                {"text", "a table"},
                {"displayText", "[color=#ff4d4f]A[/color] [color=#ff4d4f]table[/color]"}};
            if (!words.isUndefined()) {
                result.insert("words", words);
            }
            return Reply::json(QJsonDocument(QJsonObject{{"retCode", 0},
                                                         {"voiceId", r.json().value("voiceId")},
                                                         {"evalResult", result}})
                                   .toJson(QJsonDocument::Compact));
        });
        recordAnswer();
        QTRY_COMPARE(list()->itemsOf<UserItem>().size(), 1);
        UserItem *bubble = list()->itemsOf<UserItem>().first();
        // No pieces means the fallback is in use, and the colour must still reach the learner
        // through the styled text of the whole sentence.
        QVERIFY(bubble->pieces().isEmpty());
        QVERIFY(bubble->styledDisplayText().contains(QStringLiteral("#ff4d4f")));
        // Both positions have no piece behind them, so tapping them has to be harmless.
        bubble->tapWord(0);
        bubble->tapWord(1);
        QVERIFY(!practice()->wordTip()->isOpen());
    }

    // A line may be repeated three times. With 50, 55, 60 and 40 no attempt passes, so only the
    // limit can bring the second teacher line.
    void fourthAttemptMovesOn()
    {
        startDialog();
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        m_rig->setScores({50, 55, 60, 40});
        for (int attempt = 1; attempt <= 4; ++attempt) {
            recordAnswer();
            QTRY_COMPARE(list()->itemsOf<UserItem>().size(), attempt);
            // After attempts 1 to 3 the robot asks for another try, with speaker "2" where the
            // teacher's voice is "1", and the retry count reads 1, 2, 3. The fourth attempt has no
            // such prompt.
            if (attempt < 4) {
                QTRY_COMPARE(m_rig->server.requests(PracticeRig::TtsPath)
                                 .last()
                                 .json()
                                 .value("data")
                                 .toString(),
                             DialogScene::TryAgainText);
                QCOMPARE(m_rig->server.requests(PracticeRig::TtsPath)
                             .last()
                             .json()
                             .value("speakerId")
                             .toString(),
                         QStringLiteral("2"));
                QCOMPARE(m_scene->retryCount(), attempt);
                // The prompt is played out so that the robot is quiet before the next recording
                // starts.
                playOut();
            }
        }
        // Whatever the fourth score, the dialog goes on; all four stay in the list.
        QTRY_COMPARE(list()->itemsOf<TeacherItem>().size(), 2);
        QCOMPARE(list()->itemsOf<UserItem>().size(), 4);
        // The count belongs to the current line, so moving on sets it back to 0.
        QCOMPARE(m_scene->retryCount(), 0);
    }

    // A speech failure, and a clip that does not decode, tell the learner
    // and let the practice go on in writing.
    void teacherSpeechFailureStillLetsThePracticeGoOn_data()
    {
        QTest::addColumn<int>("retCode");
        QTest::addColumn<QByteArray>("mp3");
        // An empty clip tells the test to keep the rig's own one, since with a failing retCode the
        // clip does not matter. The other two rows report success and fail only when the clip is
        // decoded.
        QTest::newRow("service failed") << 7 << QByteArray();
        QTest::newRow("clip is no MP3") << 0 << QByteArray(4096, 'x');
        QTest::newRow("clip cut short") << 0 << Mp3Fixture::toneMp3(22050, 300).left(300);
    }

    void teacherSpeechFailureStillLetsThePracticeGoOn()
    {
        QFETCH(int, retCode);
        QFETCH(QByteArray, mp3);
        // The clip and the return code are set before the dialog starts, so the very first speech
        // request already gets them.
        if (!mp3.isEmpty()) {
            m_rig->mp3 = mp3;
        }
        m_rig->scriptTts(retCode);
        startDialog();
        // hearTeacher() cannot be used here because she never speaks. The hint normally follows
        // the end of her speech, so this shows that a failure also brings it, and that neither the
        // scene nor the bubble is left waiting.
        QTRY_VERIFY(!m_scene->isWaiting());
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        QVERIFY(!list()->itemsOf<TeacherItem>().first()->isWaiting());
        QVERIFY(m_rig->router->alertPanel()->isVisible());
    }

    // A failed scoring must not cost the learner anything: no answer bubble, no retry counted, the
    // panel free again and an alert shown.
    void evaluationFailureAsksForAnotherRecording()
    {
        startDialog();
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        m_rig->scriptEvaluation(3);
        // Has to be registered before the message is logged. Qt Test also fails the test if the
        // message never comes, so this doubles as a check that the failure is logged.
        QTest::ignoreMessage(QtCriticalMsg,
                             "##server failed to handle eval request,error: 评分服务异常");
        recordAnswer();
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::EvalPath), 1);
        QTRY_VERIFY(!practice()->actionPanel()->isWaiting());
        QCOMPARE(list()->itemsOf<UserItem>().size(), 0);
        QVERIFY(m_rig->router->alertPanel()->isVisible());
        QCOMPARE(m_scene->retryCount(), 0);
    }

    // Practise again on the report at once, while the "Well Done!" is still
    // being synthesised: the first line is heard and the farewell never.
    void practisingAgainAtOnceHearsTheFirstLine()
    {
        // A single pair, so one passing answer leads straight to the report.
        const QJsonArray onePair{PracticeRig::line("Waiter", "Hello."),
                                 PracticeRig::line("Guest", "Hi.", "嗨。")};
        startDialog(onePair);
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        // Queued only after the teacher's line has been fetched, so the reply held back is the
        // next speech request, the farewell.
        m_rig->server.enqueueReply(PracticeRig::TtsPath, Reply::hold());
        m_rig->setScores({95});
        recordAnswer();
        QTRY_COMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        QCOMPARE(
            m_rig->server.requests(PracticeRig::TtsPath).last().json().value("data").toString(),
            DialogScene::WellDoneText);

        // Created while the farewell is still held, so it counts just the speech that starts from
        // here on. One start means "Hello." alone; a farewell that slipped through would make it
        // two.
        QSignalSpy starts(practice()->avatar(), &QXAIHuman::aihuman_speak_start);
        m_scene->reportScreen()->releaseBack();
        // Nothing released the held reply, so a count of 0 means the app itself gave the request
        // up.
        QTRY_COMPARE(m_rig->server.heldCount(), 0);
        QTRY_COMPARE(
            m_rig->server.requests(PracticeRig::TtsPath).last().json().value("data").toString(),
            QStringLiteral("Hello."));
        QTRY_COMPARE(starts.size(), 1);
        QVERIFY(!m_scene->isWaiting());
        // The list was started afresh: one teacher bubble, not one from each round.
        QCOMPARE(list()->itemsOf<TeacherItem>().size(), 1);
    }

    // A score still in flight when the learner left still appends its
    // bubble (the practice goes no further); the next practice gives up a
    // score still out and its recording is scored at once.
    void aScoreInFlightWhenLeavingStillShowsButDoesNotBlockTheNext()
    {
        startDialog();
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        m_rig->server.enqueueReply(PracticeRig::EvalPath, Reply::hold());
        recordAnswer();
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        // Copied before leaving, because the reply built by hand below has to name the recording
        // that was sent.
        const QString oldVoiceId = practice()->hint()->voiceId;

        m_scene->pressBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("Scene"));
        // Leaving keeps the scoring request open, unlike a scene request, which is given up.
        QCOMPARE(m_rig->server.heldCount(), 1);
        // Taken before the score is released. A 95 would normally bring the next teacher line, so
        // an unchanged count shows that the practice stopped.
        const int ttsBefore = m_rig->server.requestCount(PracticeRig::TtsPath);
        m_rig->server.releaseHeld(Reply::json(PracticeRig::evaluationReply(oldVoiceId, 95)));
        QTRY_COMPARE(list()->itemsOf<UserItem>().size(), 1);
        QCOMPARE(list()->itemsOf<UserItem>().first()->voiceId(), oldVoiceId);
        QVERIFY(!practice()->actionPanel()->isWaiting());
        // Nothing goes on behind the next screen: no next line is spoken.
        QTest::qWait(100);
        QCOMPARE(m_rig->server.requestCount(PracticeRig::TtsPath), ttsBefore);
        QCOMPARE(list()->itemsOf<TeacherItem>().size(), 1);

        // Again, and this time a new practice starts while the score is out.
        startDialog();
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        m_rig->server.enqueueReply(PracticeRig::EvalPath, Reply::hold());
        recordAnswer();
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        const QString heldVoiceId = practice()->hint()->voiceId;
        m_scene->pressBack();
        // A minute later, so the same line gets another voice id, S1#1#1700000060 where it was
        // S1#1#1700000000. With the same time the two recordings could not be told apart.
        m_scene->setClock([] { return PracticeRig::Now + 60; });
        startDialog();
        // Starting the new practice, not leaving the old one, is what drops the held score.
        QTRY_COMPARE(m_rig->server.heldCount(), 0);
        // One item, the new teacher line: neither the earlier bubbles nor the abandoned score's
        // bubble is in the list.
        QTRY_COMPARE(list()->itemCount(), 1);
        QVERIFY(practice()->hint()->voiceId != heldVoiceId);
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        recordAnswer();
        QTRY_COMPARE(list()->itemsOf<UserItem>().size(), 1);
        QVERIFY(list()->itemsOf<UserItem>().first()->voiceId() != heldVoiceId);
        QVERIFY(!practice()->actionPanel()->isWaiting());
    }

    // Leaving while the scene loads gives its request up: the late reply
    // starts no practice behind the next screen.
    void leavingWhileTheSceneLoadsGivesItUp()
    {
        // The scene reply itself is held back, so the steps of startDialog() are written out here
        // without its ready reply.
        m_rig->server.enqueueReply(PracticeRig::ScenePath, Reply::hold());
        m_rig->router->display(QStringLiteral("Scene"));
        m_rig->router->_on_start_practice_scene(QStringLiteral("S1"), QStringLiteral("DIALOG"));
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        m_scene->pressBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("Scene"));
        // A complete, valid scene is released, so a practice started by mistake would show up as a
        // bubble or a speech request.
        m_rig->server.releaseHeld(
            Reply::json(PracticeRig::sceneReply("S1", "DIALOG", dialogLines())));
        // That nothing happens cannot be polled for, so the test gives a late start 200 ms to
        // appear before it checks.
        QTest::qWait(200);
        QCOMPARE(list()->itemCount(), 0);
        QCOMPARE(m_rig->server.requestCount(PracticeRig::TtsPath), 0);
    }

    // A voice id names the learner's line by its place in the scene's own
    // list, even when lines before it are no practice lines.
    void voiceIdsFollowTheScenesOwnList()
    {
        // The number and the text are skipped as lines, yet keep their places: 7 is 0, "Hello." is
        // 1, "stray" is 2 and "Hi there." is 3. Hence the 3 in the voice id, although it is only
        // the second line practised.
        startDialog(QJsonArray{QJsonValue(7), PracticeRig::line("Waiter", "Hello."),
                               QJsonValue("stray"), PracticeRig::line("Guest", "Hi there.")});
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        QCOMPARE(list()->itemsOf<TeacherItem>().first()->englishText(), QStringLiteral("Hello."));
        QCOMPARE(practice()->hint()->voiceId, QStringLiteral("S1#3#1700000000"));
        QCOMPARE(practice()->hint()->en, QStringLiteral("Hi there."));
    }

    void hidingStopsAudioAndCancelsTheRecording()
    {
        startDialog();
        QTRY_VERIFY(practice()->avatar()->isSpeaking());
        playOut();
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        practice()->actionPanel()->recordReleased();
        QTRY_VERIFY(practice()->actionPanel()->recordPanel()->isRecording());
        // Goes through the router and not the back button, so the clean-up is shown to hang on the
        // scene being hidden. The recording has to be over as soon as the call returns.
        m_rig->router->display(QStringLiteral("Scene"));
        QVERIFY(!practice()->actionPanel()->recordPanel()->isRecording());
        // A cancelled recording is dropped, not sent for scoring.
        QCOMPARE(m_rig->server.requestCount(PracticeRig::EvalPath), 0);
    }

    void robotPressShowsTheHintOnce()
    {
        startDialog();
        QTRY_VERIFY(practice()->avatar()->isSpeaking());
        // Pressed while the teacher speaks: the hint shows early, the robot says it.
        practice()->robot()->press();
        // Compared without polling: the press adds the bubble and stops the teacher before it
        // returns. Only the robot's speech request comes later.
        QCOMPARE(list()->itemsOf<RobotItem>().size(), 1);
        QVERIFY(!practice()->avatar()->isSpeaking());
        QTRY_COMPARE(
            m_rig->server.requests(PracticeRig::TtsPath).last().json().value("data").toString(),
            QStringLiteral("A table for two, please."));
        // Replaying the teacher's line and its end add no second hint bubble.
        list()->itemsOf<TeacherItem>().first()->pressPlay();
        QTRY_VERIFY(practice()->avatar()->isSpeaking());
        playOut();
        // Gives a second hint bubble time to turn up, since the end of the teacher's line is what
        // normally adds one.
        QTest::qWait(50);
        QCOMPARE(list()->itemsOf<RobotItem>().size(), 1);
    }

    void translationReachesEveryBubbleOfItsVoiceId()
    {
        startDialog();
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        RobotItem *hint = list()->itemsOf<RobotItem>().first();
        hint->pressTranslate();
        QTRY_COMPARE(hint->chineseText(), QStringLiteral("译文：A table for two, please."));
        // The request names the bubble by its voice id, the key under which the translation is
        // handed back.
        QCOMPARE(m_rig->server.requests(PracticeRig::MtPath)
                     .first()
                     .json()
                     .value("resourceId")
                     .toString(),
                 hint->voiceId());
    }

    // While the score feedback shows, the record button stays, and a press
    // on it with the mouse starts the next recording.
    void theButtonsStayWhileTheScoreShows()
    {
        // Lets the engine find the Koutou module among the compiled-in resources.
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        startDialog();
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        // 40 does not pass, so the same line is to be recorded again and the button has to be
        // usable while the feedback is up.
        m_rig->setScores({40});
        recordAnswer();
        QTRY_COMPARE(list()->itemsOf<UserItem>().size(), 1);
        QVERIFY(practice()->actionPanel()->resultPanel()->isVisible());
        ShownView shown(m_engine, QStringLiteral("qrc:/Koutou/practice/DialogSceneView.qml"), m_scene,
                        QSize(1200, 2134));
        // The item is null if the QML did not load. The error text is then the test's message, and
        // the lookups below are not reached.
        QVERIFY2(shown.item(), qPrintable(shown.errorString()));
        shown.item()->setSize(QSizeF(1200, 2134));
        auto *button = shown.item()->findChild<QQuickItem *>(QStringLiteral("recordButton"));
        QVERIFY(button);
        QVERIFY(practice()->actionPanel()->resultPanel()->isVisible());
        QVERIFY(button->isVisible());
        // The click is given in window coordinates, so the button's middle is mapped out of its
        // own coordinate system first.
        const QPoint centre =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(&shown.window(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(practice()->actionPanel()->recordPanel()->isRecording());
        // Ends the recording while the view and the rig are still there.
        practice()->actionPanel()->recordPanel()->cancel();
    }

    // The hint popup shows only while open, in design units however the
    // screen scaled it: the bubble at its left, the robot at its top right.
    void theHintPopupShowsWhileOpen()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        startDialog();
        ShownView shown(m_engine, QStringLiteral("qrc:/Koutou/practice/DialogSceneView.qml"), m_scene,
                        QSize(1200, 2134));
        QVERIFY2(shown.item(), qPrintable(shown.errorString()));
        auto *panel = shown.item()->findChild<QQuickItem *>(QStringLiteral("hintPanel"));
        QVERIFY(panel);
        // The panel is checked as hidden only after the stage has stopped waiting, so that it is
        // the closed hint that hides it and not the busy view.
        QTRY_VERIFY(!m_scene->stage()->isWaiting());
        QVERIFY(!panel->isVisible());
        RobotHintPanel *hint = practice()->hintPanel();
        hint->openPanel();
        QTRY_VERIFY(panel->isVisible());
        // Size, positions and scales are read in the panel's own coordinates, so they must equal
        // the design constants whatever scaling the view applies around it.
        QCOMPARE(QSizeF(panel->width(), panel->height()), RobotHintPanel::DesignSize);
        auto *bubble = panel->findChild<QQuickItem *>(QStringLiteral("hintBubble"));
        auto *robot = panel->findChild<QQuickItem *>(QStringLiteral("hintRobot"));
        QVERIFY(bubble && robot);
        QCOMPARE(bubble->position(), RobotHintPanel::DesignBubblePosition);
        QCOMPARE(bubble->scale(), 1.0);
        QCOMPARE(robot->position(), RobotHintPanel::DesignRobotPosition);
        QCOMPARE(robot->scale(), 1.0);
        hint->closePanel();
        QTRY_VERIFY(!panel->isVisible());
    }

    // A translation that fails or comes back empty releases its bubble with
    // the failure text; three asked at once each get their answer.
    void everyTranslationAskedForIsAnsweredOrReleased()
    {
        // None of the lines has Chinese, so the teacher's bubble and the hint both need a
        // translation.
        startDialog(QJsonArray{PracticeRig::line("W", "One."), PracticeRig::line("G", "Two."),
                               PracticeRig::line("W", "Three."), PracticeRig::line("G", "Four.")});
        hearTeacher(1);
        QTRY_COMPARE(list()->itemsOf<RobotItem>().size(), 1);
        TeacherItem *teacher = list()->itemsOf<TeacherItem>().first();
        RobotItem *hint = list()->itemsOf<RobotItem>().first();
        QCOMPARE(teacher->chineseText(), ConversationPractice::TranslatingText);

        // The reply names resource "x", which is no bubble here. The hint is still released, so a
        // failure has to be matched to the request that was out and not to the id in the reply.
        m_rig->server.enqueueReply(PracticeRig::MtPath,
                                   Reply::json(R"({"retCode":3,"ErrorMsg":"忙","resourceId":"x","text":""})"));
        hint->pressTranslate();
        QTRY_COMPARE(hint->chineseText(), ConversationPractice::TranslationFailedText);

        // The service reports success but sends no text. That counts as a failure too, or the
        // bubble would keep the placeholder.
        m_rig->server.enqueueReply(PracticeRig::MtPath, Reply::json(QJsonDocument(QJsonObject{
            {"retCode", 0}, {"text", ""}, {"resourceId", teacher->voiceId()}}).toJson()));
        teacher->pressTranslate();
        QTRY_COMPARE(teacher->chineseText(), ConversationPractice::TranslationFailedText);

        // While one is out, two more wait their turn; none replaces another.
        m_rig->server.enqueueReply(PracticeRig::MtPath, Reply::hold());
        teacher->pressTranslate();
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        hint->pressTranslate();
        teacher->pressTranslate();
        m_rig->server.releaseHeld(Reply::json(QJsonDocument(QJsonObject{
            {"retCode", 0}, {"text", "一"}, {"resourceId", teacher->voiceId()}}).toJson()));
        // One refused, one empty, one held and the two that waited make 5. The teacher's bubble
        // ends with its second answer, "译文：One.", which replaces the "一" of the held one.
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::MtPath), 5);
        QTRY_COMPARE(hint->chineseText(), QStringLiteral("译文：Two."));
        QTRY_COMPARE(teacher->chineseText(), QStringLiteral("译文：One."));
    }

    // Hostile scene replies, one row per kind, and what the learner sees:
    // "failed" = the waiting view without its ring, "场景数据有误" (or the text
    // after "failed:") and the back button; "waiting" = still the busy view
    // (the back button shown); or the practice starts with this first
    // teacher line.
    void hostileSceneReplies_data()
    {
        // The body is raw bytes and not a JSON object, so that rows can hold text that is not JSON
        // or that no JSON writer would produce.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("sceneId");

        auto scene = [](const QJsonValue &sceneInfo) {
            return QJsonDocument(QJsonObject{{"retCode", 0}, {"sceneInfo", sceneInfo}})
                .toJson(QJsonDocument::Compact);
        };
        auto lines = [](const QJsonArray &items, const QString &id = QStringLiteral("S1")) {
            return QJsonObject{{"scId", id}, {"type", "DIALOG"}, {"contentItems", items}};
        };
        const QJsonArray pair{PracticeRig::line("A", "Hello."), PracticeRig::line("B", "Hi.")};

        QTest::newRow("not json") << QByteArray("oops") << "failed" << "S1";
        QTest::newRow("no sceneInfo") << QByteArray(R"({"retCode":0})") << "failed" << "S1";
        QTest::newRow("sceneInfo a list") << scene(QJsonArray{1, 2}) << "failed" << "S1";
        QTest::newRow("sceneInfo null") << scene(QJsonValue::Null) << "failed" << "S1";
        QTest::newRow("no contentItems") << scene(QJsonObject{{"scId", "S1"}}) << "failed" << "S1";
        QTest::newRow("contentItems a text") << scene(QJsonObject{{"contentItems", "x"}})
                                             << "failed" << "S1";
        QTest::newRow("no lines") << scene(lines({})) << "failed" << "S1";
        // A lone teacher line has no learner's line to go with it, and without one full pair there
        // is no practice.
        QTest::newRow("one line") << scene(lines({PracticeRig::line("A", "Hello.")})) << "failed"
                                  << "S1";
        // The entry without "en" and the bare number are dropped. One usable line is left, which
        // makes no pair.
        QTest::newRow("lines without English")
            << scene(lines({QJsonObject{{"role", "A"}}, PracticeRig::line("B", "Hi."), 3}))
            << "failed" << "S1";
        // The server's own failure is not a practice about to start.
        QTest::newRow("server error") << QByteArray(R"({"retCode":2,"sceneInfo":null})")
                                      << "failed:" + LoadState::ServerBusyText << "S1";
        // A return code sent as the text "0" counts as success, and lines without Chinese are
        // enough to start.
        QTest::newRow("retCode as digits")
            << QByteArray(R"({"retCode":"0","sceneInfo":{"scId":"S1","contentItems":[)"
                          R"({"role":"A","en":"Hello."},{"role":"B","en":"Hi."}]}})")
            << "Hello." << "S1";
        // S1 was asked for and S9 came back. The scene takes the id from the reply, and its voice
        // ids follow.
        QTest::newRow("another scId") << scene(lines(pair, QStringLiteral("S9"))) << "Hello."
                                      << "S9";
        // 50 000 pairs. The scene starts with the first line but keeps at most MaxListEntries / 2
        // pairs, which the test checks for every practice that starts.
        QJsonArray many;
        for (int i = 0; i < 100000; ++i) {
            many.append(PracticeRig::line(i % 2 ? "B" : "A", QStringLiteral("Line %1.").arg(i)));
        }
        QTest::newRow("100 000 lines") << scene(lines(many)) << "Line 0." << "S1";
        // The line is cut to MaxLineChars characters and an ellipsis (U+2026) is added, so the
        // text shown is one character longer than the limit.
        QTest::newRow("a 10 MB line")
            << scene(lines({PracticeRig::line("A", QString(10 * 1024 * 1024, QLatin1Char('a'))),
                            PracticeRig::line("B", "Hi.")}))
            << QString(ReplyText::MaxLineChars, QLatin1Char('a')) + QChar(0x2026) << "S1";
        // The raw string leaves the escapes for the JSON parser to decode. The NUL, the unpaired
        // surrogate and the direction override are removed and the ordinary space stays, which
        // gives "Good day".
        QTest::newRow("NUL, lone surrogate, override")
            << QByteArray(R"({"retCode":0,"sceneInfo":{"scId":"S1","contentItems":[)"
                          R"({"role":"A","en":"Go\u0000od\ud800 \u202Eday"},{"role":"B","en":"Hi."}]}})")
            << "Good day" << "S1";
    }

    void hostileSceneReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, seen);
        QFETCH(QString, sceneId);
        m_rig->server.setReply(PracticeRig::ScenePath, Reply::text(body));
        m_rig->router->display(QStringLiteral("Scene"));
        // Started just before the scene is requested, so the measured time covers parsing,
        // building the practice and showing the first line.
        QElapsedTimer clock;
        clock.start();
        m_rig->router->_on_start_practice_scene(QStringLiteral("S1"), QStringLiteral("DIALOG"));
        QTRY_COMPARE(m_rig->server.requestCount(PracticeRig::ScenePath), 1);
        if (seen.startsWith(QLatin1String("failed"))) {
            QTRY_VERIFY(m_scene->stage()->hasFailed());
            // A failed load still counts as waiting: the waiting view stays up and carries the
            // message.
            QVERIFY(m_scene->isWaiting());
            // Takes what follows the first colon. Plain "failed" has none and gives an empty text,
            // which selects the default message.
            const QString told = seen.section(QLatin1Char(':'), 1);
            QCOMPARE(m_scene->stage()->waitPanel()->introduceLabel1(),
                     told.isEmpty() ? QStringLiteral("场景数据有误") : told);
            QCOMPARE(list()->itemCount(), 0);
        } else if (seen == QLatin1String("waiting")) {
            QTest::qWait(100);
            QVERIFY(m_scene->isWaiting());
            QVERIFY(!m_scene->stage()->hasFailed());
            QCOMPARE(m_rig->server.requestCount(PracticeRig::TtsPath), 0);
        } else {
            QTRY_COMPARE(list()->itemsOf<TeacherItem>().size(), 1);
            QCOMPARE(list()->itemsOf<TeacherItem>().first()->englishText(), seen);
            QTRY_VERIFY(!m_scene->isWaiting());
            QCOMPARE(m_scene->sceneId(), sceneId);
            // The first hint is already set while the teacher's line is shown, before its bubble
            // appears, so its voice id can be read here without playing anything out.
            QVERIFY(practice()->hint()->voiceId.startsWith(sceneId + QLatin1Char('#')));
            QVERIFY(m_scene->pairCount() <= int(ReplyText::MaxListEntries) / 2);
        }
        // Nothing of it freezes the app (the server answers at once; the bound
        // is generous for the sanitizers and a busy machine: the speed itself
        // is bench_lists' to measure).
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
        // The system back key leaves in every case.
        m_rig->router->handleBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("Scene"));
    }
};

QTEST_MAIN(TestDialogScene)
#include "tst_dialogscene.moc"
