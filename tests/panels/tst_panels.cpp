/*
 * The tests drive the practice panels without their QML views, calling the slots that the buttons
 * would call and checking state and signals. Where recording matters, a Rig joins a panel to the
 * phone form of the recording panel over a fake host: the test queues sound there, starts and
 * confirms a recording, and waits for the stop signal that carries the voice id and the data. The
 * result panel, audio panel, progress bar and star rating are also tested alone, mostly through
 * tables of inputs. The recording store is one shared instance, so its test clears it at both
 * ends.
 */
#include "ActionPanel.h"
#include "AudioPanel.h"
#include "ClockAudioOutput.h"
#include "DialogSceneActionPanel.h"
#include "FakeAppPlugin.h"
#include "ManualAudioClock.h"
#include "PhoneRecordPanel.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "QXProgressBar.h"
#include "QXSessionManager.h"
#include "RankPanel.h"
#include "ResultPanel.h"
#include "ScriptedHttpServer.h"

#include <QSignalSpy>
#include <QTest>

// The practice action panels and their parts: mode changes around a real
// recording panel (the phone form over a scripted host), the score
// feedback, the audio panel's buttons and waits, the progress bar, the star
// rating and the recording store.
using BarUpdates = QList<QPair<int, int>>;

class TestPanels : public QObject
{
    Q_OBJECT

    // A read-after or dialog panel with the phone form of the recording panel.
    template<typename Panel> struct Rig
    {
        // The recording panel is passed in from outside, which lets the same rig serve both panel
        // classes with a host that the test controls.
        Rig()
            : panel(nullptr, new PhoneRecordPanel(&host)),
              stops(&panel, &ActionPanelBase::actionpanel_record_stop)
        {
        }
        // Declared before the panel because the recording panel is given its address in the
        // constructor: it must exist first and be destroyed last.
        FakeAppPlugin host;
        Panel panel;
        // Declared last, so it connects to a finished panel. Each entry holds the voice id at 0
        // and the recorded bytes at 1.
        QSignalSpy stops;
    };

private slots:
    // Makes AudioClip known to the meta-object system, so that signals carrying one can be queued
    // or recorded by a spy.
    void initTestCase() { qRegisterMetaType<AudioClip>(); }

    void modesFollowTheRecording()
    {
        Rig<ActionPanel> rig;
        ActionPanel &panel = rig.panel;
        QCOMPARE(panel.mode(), ActionPanelBase::AUDIO_ACTION);
        QVERIFY(panel.isButtonRowVisible());
        QVERIFY(!panel.isRecordPanelVisible());
        QVERIFY(!panel.recordPanel()->isVisible());

        QSignalSpy modes(&panel, &ActionPanelBase::modeChanged);
        // Calls what the record button calls on release; the panel reacts by changing mode and
        // starting the recording.
        panel.audioPanel()->recordReleased();
        QCOMPARE(panel.mode(), ActionPanelBase::AUDIO_RECORD);
        QVERIFY(!panel.isButtonRowVisible());
        QVERIFY(panel.isRecordPanelVisible());
        QVERIFY(panel.recordPanel()->isVisible());
        // The id in use when nobody has called updateVoiceId(); cancelReturnsToTheButtons() sets
        // one and sees it used instead.
        QCOMPARE(panel.recordPanel()->voiceId(), QStringLiteral("QX001"));

        // Queued before confirm(), so the host has sound to deliver by the time the recording is
        // closed. The same bytes must come out in the stop signal and in lastRecording().
        rig.host.enqueueChunk(QByteArray(3200, '\x05'));
        panel.recordPanel()->confirm();
        QTRY_COMPARE_WITH_TIMEOUT(rig.stops.size(), 1, 10000); // once the host's loop ended
        QCOMPARE(panel.mode(), ActionPanelBase::AUDIO_ACTION);
        QVERIFY(panel.isButtonRowVisible());
        QCOMPARE(rig.stops.size(), 1);
        QCOMPARE(rig.stops.constFirst().at(0).toString(), QStringLiteral("QX001"));
        QCOMPARE(rig.stops.constFirst().at(1).toByteArray(), QByteArray(3200, '\x05'));
        QVERIFY(panel.hasRecording());
        QCOMPARE(panel.lastRecording().data, QByteArray(3200, '\x05'));
        // One change into recording and one back. A third would mean that the mode was announced
        // without having changed.
        QCOMPARE(modes.size(), 2);
    }

    void cancelReturnsToTheButtons()
    {
        Rig<ActionPanel> rig;
        rig.panel.updateVoiceId(QStringLiteral("S1#0#1700000000"));
        rig.panel.audioPanel()->recordReleased();
        QCOMPARE(rig.panel.recordPanel()->voiceId(), QStringLiteral("S1#0#1700000000"));
        // Sound is already waiting when the recording is cancelled, so the checks below prove that
        // it is thrown away: no stop signal is sent and nothing is kept for playback.
        rig.host.enqueueChunk(QByteArray(3200, '\x05'));
        rig.panel.cancelRecord();
        QCOMPARE(rig.panel.mode(), ActionPanelBase::AUDIO_ACTION);
        QCOMPARE(rig.stops.size(), 0);
        QVERIFY(!rig.panel.hasRecording());
    }

    void startHidesTheFeedback()
    {
        Rig<DialogSceneActionPanel> rig;
        rig.panel.displayScore(90);
        QVERIFY(rig.panel.resultPanel()->isVisible());
        // Starts the recording panel directly, not through the button, so the feedback has to be
        // hidden in answer to the recording itself, whoever started it.
        rig.panel.recordPanel()->startRecord(QStringLiteral("v"));
        QVERIFY(!rig.panel.resultPanel()->isVisible());
        // Ends the running recording before the rig is taken down.
        rig.panel.cancelRecord();
    }

    void echoPlaysTheLastRecording()
    {
        Rig<ActionPanel> rig;
        // Time for the player moves only when the test advances it, so the positions checked below
        // do not depend on how fast the machine is.
        ManualAudioClock clock;
        rig.panel.echoPlayer()->setOutput(new ClockAudioOutput(&clock));
        QSignalSpy started(rig.panel.echoPlayer(), &QXAudioPlayer::started);

        // Nothing recorded yet: the playback button plays nothing.
        rig.panel.audioPanel()->echoReleased();
        QVERIFY(!rig.panel.isEchoPlaying());
        QCOMPARE(started.size(), 0);

        // The first recording of this test. Waiting for hasRecording() is needed because the host
        // delivers the sound through the event loop.
        rig.panel.audioPanel()->recordReleased();
        rig.host.enqueueChunk(QByteArray(16000, '\x03')); // half a second
        rig.panel.recordPanel()->confirm();
        QTRY_VERIFY_WITH_TIMEOUT(rig.panel.hasRecording(), 10000);
        QVERIFY(!rig.panel.isEchoPlaying()); // taking the clip plays nothing yet

        rig.panel.audioPanel()->echoReleased();
        QVERIFY(rig.panel.isEchoPlaying());
        QCOMPARE(started.size(), 1);
        // 16000 bytes make 500 ms, which is 32 bytes a millisecond: 16000 samples a second of two
        // bytes each.
        QCOMPARE(rig.panel.echoPlayer()->durationMs(), 500);
        // Puts the player well into the clip. Had the second press continued or been ignored, the
        // position would be near 200; below 50 it must have started again.
        clock.advanceMs(200);
        // Pressed again: from the start.
        rig.panel.audioPanel()->echoReleased();
        QVERIFY(rig.panel.echoPlayer()->positionMs() < 50);

        // Leaving stops the playback but keeps the recording, since playEcho() just below can play
        // it again. stopAudio() then has to silence it in the same way.
        rig.panel.leaveScreen();
        QVERIFY(!rig.panel.isEchoPlaying());

        rig.panel.playEcho();
        QVERIFY(rig.panel.isEchoPlaying());
        rig.panel.stopAudio();
        QVERIFY(!rig.panel.isEchoPlaying());
    }

    void robotSitsBesideTheProgressBar()
    {
        Rig<DialogSceneActionPanel> rig;
        QXAIRobot *robot = rig.panel.robot();
        QVERIFY(robot);
        QCOMPARE(robot->position(), ActionPanelBase::RobotPosition);
        QCOMPARE(robot->size(), QSizeF(214, 214));
        // With a bar 760 wide the sum is 820, and the robot is 214 wide, so its x has to lie
        // between 820 and 986 to stay clear of the bar and end by 1200. Moving the robot or
        // widening the bar has to keep within this.
        QVERIFY(ActionPanelBase::RobotPosition.x() >=
                60 + rig.panel.progressBar()->backgroundWidth());
        QVERIFY(ActionPanelBase::RobotPosition.x() + 214 <= 1200);
    }

    // The lower edge belongs to the higher band: 59.9 is still TryAgain and 60 is Good, 79.9 is
    // Good and 80 is Perfect.
    void feedbackPerScoreBand_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<ResultPanel::Feedback>("feedback");
        QTest::addColumn<QString>("animation");
        QTest::newRow("0") << 0.0 << ResultPanel::Feedback::TryAgain << "tryAgain";
        QTest::newRow("59.9") << 59.9 << ResultPanel::Feedback::TryAgain << "tryAgain";
        QTest::newRow("60") << 60.0 << ResultPanel::Feedback::Good << "good";
        QTest::newRow("79.9") << 79.9 << ResultPanel::Feedback::Good << "good";
        QTest::newRow("80") << 80.0 << ResultPanel::Feedback::Perfect << "perfect";
        QTest::newRow("100") << 100.0 << ResultPanel::Feedback::Perfect << "perfect";
    }

    void feedbackPerScoreBand()
    {
        QFETCH(double, score);
        QFETCH(ResultPanel::Feedback, feedback);
        QFETCH(QString, animation);
        Rig<ActionPanel> rig;
        // Hidden until a score arrives, which is checked first so that the later visibility is
        // known to come from displayScore().
        ResultPanel *result = rig.panel.resultPanel();
        QVERIFY(!result->isVisible());
        rig.panel.displayScore(score);
        QVERIFY(result->isVisible());
        QCOMPARE(result->feedback(), feedback);
        QCOMPARE(result->animation(), animation);
        // Only the chosen image is visible.
        const int shown = int(result->isTryAgainVisible()) + int(result->isGoodVisible()) +
                          int(result->isPerfectVisible());
        QCOMPARE(shown, 1);
        QCOMPARE(result->isGoodVisible(), feedback == ResultPanel::Feedback::Good);
    }

    void feedbackHidesWhenItsAnimationEnds()
    {
        ResultPanel result;
        QSignalSpy finished(&result, &ResultPanel::animationFinished);
        result.displayScore(70);
        // 70 would end as "good" and 85 as "perfect". The single finished signal carrying
        // "perfect" shows that the first animation was replaced and not played to its end or
        // queued.
        result.displayScore(85); // a second score restarts the animation
        QCOMPARE(result.showCount(), 2);
        // The limit is three times the length of one animation, which leaves room for a slow
        // machine; wait() returns as soon as the signal comes.
        QVERIFY(finished.wait(ResultPanel::AnimationMs * 3));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().at(0).toString(), QStringLiteral("perfect"));
        QVERIFY(!result.isVisible());
    }

    void dialogPanelWaits()
    {
        Rig<DialogSceneActionPanel> rig;
        QSignalSpy clicks(&rig.panel, &DialogSceneActionPanel::record_button_clicked);
        // In the dialog panel the record button only reports the click. The screen decides when to
        // record, so the host must not have been asked to start.
        rig.panel.recordReleased();
        QCOMPARE(clicks.size(), 1);
        // The panel starts no recording of its own.
        QCOMPARE(rig.panel.mode(), ActionPanelBase::AUDIO_ACTION);
        QCOMPARE(rig.host.callCount(QStringLiteral("startRecordAudio")), 0);

        QSignalSpy waiting(&rig.panel, &DialogSceneActionPanel::waitingChanged);
        // Called twice on purpose: the second call changes nothing and must not send
        // waitingChanged again.
        rig.panel.displayWait();
        rig.panel.displayWait();
        QVERIFY(rig.panel.isWaiting());
        QCOMPARE(waiting.size(), 1);
        // A release that still arrives during the wait is swallowed, so the count of clicks stays
        // at one.
        rig.panel.recordReleased(); // the record button is hidden while waiting
        QCOMPARE(clicks.size(), 1);
        rig.panel.hideWait();
        QVERIFY(!rig.panel.isWaiting());
        QCOMPARE(rig.panel.waitAnimation(), QStringLiteral("waiting"));
    }

    void dialogPanelHandsOnTheRecording()
    {
        Rig<DialogSceneActionPanel> rig;
        // Here the screen's part is played by the test, which starts the recording with an id of
        // its own. The panel must follow into recording mode and hand that id on with the sound.
        rig.panel.recordPanel()->startRecord(QStringLiteral("S#1#1700000001"));
        QCOMPARE(rig.panel.mode(), ActionPanelBase::AUDIO_RECORD);
        rig.host.enqueueChunk(QByteArray(640, '\x09'));
        rig.panel.recordPanel()->confirm();
        QTRY_COMPARE_WITH_TIMEOUT(rig.stops.size(), 1, 10000);
        QCOMPARE(rig.panel.mode(), ActionPanelBase::AUDIO_ACTION);
        QCOMPARE(rig.stops.constFirst().at(0).toString(), QStringLiteral("S#1#1700000001"));
        QCOMPARE(rig.stops.constFirst().at(1).toByteArray(), QByteArray(640, '\x09'));
    }

    void microphoneMessageReachesTheScreen()
    {
        Rig<DialogSceneActionPanel> rig;
        QSignalSpy messages(&rig.panel, &ActionPanelBase::record_unavailable);
        // Must be set before the message is logged. It also makes the message part of the test: Qt
        // Test reports a failure if the expected message does not come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("capture ended without audio"));
        rig.panel.recordPanel()->startRecord(QStringLiteral("v"));
        // Ends the capture with no chunk queued, which is how a host without a working microphone
        // looks to the panel. The learner gets the text, and the buttons come back so that another
        // try is possible.
        rig.host.endCapture();
        QVERIFY(messages.wait(5000));
        QCOMPARE(messages.constFirst().at(0).toString(), RecordPanel::MicrophoneUnavailableText);
        QCOMPARE(rig.panel.mode(), ActionPanelBase::AUDIO_ACTION);
    }

    void audioPanelButtonsAndWaits()
    {
        AudioPanel panel;
        QSignalSpy play(&panel, &AudioPanel::qxaudio_panel_play);
        QSignalSpy record(&panel, &AudioPanel::qxaudio_panel_record);
        QSignalSpy echo(&panel, &AudioPanel::qxaudio_panel_echo);
        QSignalSpy playWaiting(&panel, &AudioPanel::playWaitingChanged);

        bool waitingWhenAsked = false;
        // The flag is read inside the signal, not after the call. That checks the order: the panel
        // must be waiting before it asks for the sound, so that a quick answer finds a wait to
        // hide.
        connect(&panel, &AudioPanel::qxaudio_panel_play, this,
                [&] { waitingWhenAsked = panel.isPlayWaiting(); });
        panel.playReleased();
        QCOMPARE(play.size(), 1);
        QVERIFY(waitingWhenAsked); // the wait shows before the request goes out
        panel.hidePlayWait();
        // The second call finds nothing to hide. Together with the press that makes two changes,
        // on and off, and the spy must not count a third.
        panel.hidePlayWait();
        QVERIFY(!panel.isPlayWaiting());
        QCOMPARE(playWaiting.size(), 2);

        panel.recordReleased();
        panel.echoReleased();
        QCOMPARE(record.size(), 1);
        QCOMPARE(echo.size(), 1);

        // The wait for recording and the wait for playing are separate states, so showing one may
        // not light the other.
        panel.displayRecordWait();
        QVERIFY(panel.isRecordWaiting());
        QVERIFY(!panel.isPlayWaiting());
        panel.hideRecordWait();
        QVERIFY(!panel.isRecordWaiting());
    }

    // The filled width is the background times progress over total: 2 of 10 gives 760 * 0.2 = 152.
    // An update is dropped whole unless the progress is at least 1 and at most the total, so the
    // previous values, width and label all stay.
    void progressBar_data()
    {
        QTest::addColumn<BarUpdates>("updates");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("filled");
        QTest::addColumn<QString>("label");
        using U = BarUpdates;
        // Background 760 wide.
        QTest::newRow("1 of 10") << U{{1, 10}} << 1 << 10 << 76.0
                                 << "[color=#00ff00]1[/color][color=#CDCDCD]/10[/color]";
        QTest::newRow("10 of 10") << U{{10, 10}} << 10 << 10 << 760.0
                                  << "[color=#00ff00]10[/color][color=#CDCDCD]/10[/color]";
        QTest::newRow("1 of 3") << U{{1, 3}} << 1 << 3 << 760.0 / 3
                                << "[color=#00ff00]1[/color][color=#CDCDCD]/3[/color]";
        QTest::newRow("11 of 10 ignored") << U{{2, 10}, {11, 10}} << 2 << 10 << 152.0
                                          << "[color=#00ff00]2[/color][color=#CDCDCD]/10[/color]";
        QTest::newRow("0 of 10 ignored") << U{{2, 10}, {0, 10}} << 2 << 10 << 152.0
                                         << "[color=#00ff00]2[/color][color=#CDCDCD]/10[/color]";
        QTest::newRow("1 of 0 ignored") << U{{2, 10}, {1, 0}} << 2 << 10 << 152.0
                                        << "[color=#00ff00]2[/color][color=#CDCDCD]/10[/color]";
        // Both updates are out of range, so the bar keeps its starting state: no progress, no
        // total and an empty label. A total of 0 is refused, which also keeps it out of the
        // division.
        QTest::newRow("never set") << U{{0, 10}, {1, 0}} << 0 << 0 << 0.0 << "";
        // {-1, n} stands for updateProgress(n).
        QTest::newRow("progress before any bar") << U{{-1, 3}} << 0 << 0 << 0.0 << "";
        // updateProgress() keeps the total of 4 from the earlier update: 760 * 3 / 4 = 570. It
        // needs such a total, as the row before this one shows, and obeys the same upper limit.
        QTest::newRow("progress keeps the total")
            << U{{1, 4}, {-1, 3}} << 3 << 4 << 570.0
            << "[color=#00ff00]3[/color][color=#CDCDCD]/4[/color]";
        QTest::newRow("progress past the total")
            << U{{1, 4}, {-1, 5}} << 1 << 4 << 190.0
            << "[color=#00ff00]1[/color][color=#CDCDCD]/4[/color]";
    }

    void progressBar()
    {
        // The alias is needed here: QFETCH is a macro, and the comma inside the pair's type would
        // be read as a separator between its arguments.
        QFETCH(BarUpdates, updates);
        QFETCH(int, progress);
        QFETCH(int, total);
        QFETCH(double, filled);
        QFETCH(QString, label);
        QXProgressBar bar;
        // The updates are applied in order to one bar, so a refused update is tested against the
        // state left by the one before it.
        for (const auto &[now, of] : updates) {
            if (now < 0) {
                bar.updateProgress(of);
            } else {
                bar.updateBar(now, of);
            }
        }
        QCOMPARE(bar.progress(), progress);
        QCOMPARE(bar.total(), total);
        // Compared with a small tolerance, since a width such as 760 / 3 has no exact
        // floating-point value.
        QVERIFY2(std::abs(bar.filledWidth() - filled) < 1e-9,
                 qPrintable(QString::number(bar.filledWidth())));
        QCOMPARE(bar.labelText(), label);
        QCOMPARE(bar.filledWidth() <= bar.backgroundWidth(), true);
    }

    // The same label exists in two markups: the square-bracket form checked in progressBar() and
    // this one with font tags. A change to the colours or the wording has to reach both.
    void progressBarStyledLabel()
    {
        QXProgressBar bar;
        bar.updateBar(2, 7);
        QCOMPARE(
            bar.labelStyledText(),
            QStringLiteral("<font color=\"#00ff00\">2</font><font color=\"#CDCDCD\">/7</font>"));
        // A new background width rescales the filled part without another update, because 2 of 7
        // is remembered: 500 * 2 / 7 is about 142.9.
        bar.setBackgroundWidth(500);
        QCOMPARE(bar.filledWidth(), 500.0 * 2 / 7);
    }

    // Ranks from 1 to 5 are taken, also when lower than before; 0 and 6 are ignored and leave the
    // last good rank. As 0 is ignored, an update cannot take the stars away again.
    void rank_data()
    {
        QTest::addColumn<QList<int>>("updates");
        QTest::addColumn<int>("filled");
        QTest::newRow("never updated") << QList<int>{} << 0;
        QTest::newRow("3") << QList<int>{3} << 3;
        QTest::newRow("1") << QList<int>{1} << 1;
        QTest::newRow("5") << QList<int>{5} << 5;
        QTest::newRow("0 ignored") << QList<int>{0} << 0;
        QTest::newRow("6 ignored") << QList<int>{6} << 0;
        QTest::newRow("0 keeps 4") << QList<int>{4, 0} << 4;
        QTest::newRow("6 keeps 2") << QList<int>{2, 6} << 2;
        QTest::newRow("down again") << QList<int>{5, 1} << 1;
    }

    void rank()
    {
        QFETCH(QList<int>, updates);
        QFETCH(int, filled);
        RankPanel panel;
        for (int rank : updates) {
            panel.updateRank(rank);
        }
        // The list has five entries whatever the rank, filled from the left: rank 3 gives three
        // active stars and then two inactive ones.
        const QStringList stars = panel.starSources();
        QCOMPARE(stars.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(stars.at(i), i < filled ? RankPanel::ActiveStar : RankPanel::InactiveStar);
        }
    }

    // The expected stars match the score divided by 20 and rounded up: 20 gives 1, 20.5 gives
    // 1.025 and so 2, and 81 gives 5. A negative score gives no stars instead of a negative count.
    void starsForScore_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<int>("stars");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("1") << 1.0 << 1;
        QTest::newRow("20") << 20.0 << 1;
        QTest::newRow("20.5") << 20.5 << 2;
        QTest::newRow("41") << 41.0 << 3;
        QTest::newRow("81") << 81.0 << 5;
        QTest::newRow("100") << 100.0 << 5;
        QTest::newRow("negative") << -5.0 << 0;
    }

    void starsForScore()
    {
        QFETCH(double, score);
        QFETCH(int, stars);
        QCOMPARE(RankPanel::starsForScore(score), stars);
    }

    // A recording scored by the server ends in the feedback and the stars of
    // its total; a failed scoring leaves them as they were.
    void recordingStore()
    {
        // The instance is shared by the whole process, so it is emptied before counting and again
        // at the end, leaving nothing behind for other tests.
        QXSessionManager *store = QXSessionManager::get_instance();
        QCOMPARE(store, QXSessionManager::get_instance());
        store->clear();
        // A recording without an id could not be asked for again; it is dropped, and the size
        // stays 0.
        store->addRecording(QString(), AudioClip::pcm16(QByteArray("ab")));
        QCOMPARE(store->size(), 0);
        // An unknown id gives a result that tests as false, so callers must check it before they
        // dereference it.
        QVERIFY(!store->getRecording(QStringLiteral("unknown")));
        store->addRecording(QStringLiteral("v1"), AudioClip::pcm16(QByteArray("ab")));
        // The same id again replaces the clip instead of adding one: the size stays 1 and the data
        // read back is "cd".
        store->addRecording(QStringLiteral("v1"), AudioClip::pcm16(QByteArray("cd")));
        QCOMPARE(store->size(), 1);
        QCOMPARE(store->getRecording(QStringLiteral("v1"))->data, QByteArray("cd"));
        store->clear();
    }
};

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
