/*
 * Tests the developer tools without a device or a real server. Recordings run from a fake host
 * through the panels to a scripted HTTP server and back as feedback and stars; the preview is
 * loaded, timed and asked for viseme names; the self-test's warning counter is fed made-up log
 * messages. All tests share one QML engine, whose warnings are gathered as they come and checked
 * in cleanup(), so a test also fails when a view it loaded complained.
 */
#include "ActionPanel.h"
#include "AudioPanel.h"
#include "AvatarPreviewOptions.h"
#include "FakeAppPlugin.h"
#include "PhoneRecordPanel.h"
#include "QXAIHuman.h"
#include "QXAvatarPreview.h"
#include "QXClientConf.h"
#include "RankPanel.h"
#include "RecordLab.h"
#include "RecordPanel.h"
#include "ResultPanel.h"
#include "ScriptedHttpServer.h"
#include "ViewRenderer.h"
#include "ViewSelfTest.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Ties the statically linked QML plugin into the test program, so that the engine can find the
// types of its module.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// The developer screens: the record lab scores a recording and shows its
// feedback and stars; the avatar preview loads and names the viseme due.
class TestDevtools : public QObject
{
    Q_OBJECT

    // The process's configuration: the record lab scores with its server.
    QXClientConf m_conf;
    QQmlEngine m_engine;
    QList<QQmlError> m_warnings;

    // Renders through the shared engine, so anything the view complains about ends up in
    // m_warnings and fails the running test in cleanup().
    QImage render(const QString &view, QObject *controller, const QSize &size)
    {
        return renderView(m_engine, view, controller, size);
    }

private slots:
    void initTestCase()
    {
        // The module's files are compiled into the resources, so the engine has to look for
        // imports there.
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        connect(&m_engine, &QQmlEngine::warnings, this,
                [this](const QList<QQmlError> &warnings) { m_warnings += warnings; });
    }

    void cleanup()
    {
        // The first warning is copied and the list emptied before the check, because QVERIFY2
        // returns when it fails. Otherwise the same warning would fail the following tests too.
        const QString first = m_warnings.isEmpty() ? QString() : m_warnings.first().toString();
        m_warnings.clear();
        QVERIFY2(first.isEmpty(), qPrintable(first));
    }

    // One row for each feedback: totals of 85, 61 and 30 give 5, 4 and 2 stars. A refused request
    // gives no feedback and 0 stars. The rows are samples and do not mark where one grade ends and
    // the next begins.
    void scoredRecordingShowsFeedbackAndStars_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<ResultPanel::Feedback>("feedback");
        QTest::addColumn<int>("stars");
        QTest::newRow("perfect")
            << QByteArray(
                   R"({"retCode":0,"voiceId":"v","evalResult":{"total":85,"pron":80,"flu":90,"text":"Nice to meet you","displayText":"x"}})")
            << ResultPanel::Feedback::Perfect << 5;
        QTest::newRow("good")
            << QByteArray(
                   R"({"retCode":0,"voiceId":"v","evalResult":{"total":61,"pron":60,"flu":62,"text":"t","displayText":"x"}})")
            << ResultPanel::Feedback::Good << 4;
        QTest::newRow("try again")
            << QByteArray(
                   R"({"retCode":0,"voiceId":"v","evalResult":{"total":30,"pron":30,"flu":30,"text":"t","displayText":"x"}})")
            << ResultPanel::Feedback::TryAgain << 2;
        QTest::newRow("server error")
            << QByteArray(R"({"retCode":3,"voiceId":"v","evalResult":null,"ErrorMsg":"busy"})")
            << ResultPanel::Feedback::None << 0;
    }

    void scoredRecordingShowsFeedbackAndStars()
    {
        QFETCH(QByteArray, reply);
        QFETCH(ResultPanel::Feedback, feedback);
        QFETCH(int, stars);
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.setReply("/logic/api/qxScore", ScriptedHttpServer::Reply::json(reply));
        // The address is passed on after start(), once the server is listening, and before the lab
        // asks for a score.
        m_conf.setQXLogicServerUrl(server.baseUrl().toString());
        FakeAppPlugin host;
        // The server and the host are declared before the lab and are therefore destroyed after
        // it, so the panels can still use them while they are being taken down.
        RecordLab lab(nullptr, new ActionPanel(nullptr, new PhoneRecordPanel(&host)));
        ActionPanel *panel = lab.actionPanel();
        QSignalSpy status(&lab, &RecordLab::statusChanged);

        panel->audioPanel()->recordReleased();
        QVERIFY(panel->recordPanel()->voiceId().startsWith(QLatin1String("RecordLab#0#")));
        host.enqueueChunk(QByteArray(3200, '\x04'));
        if (feedback == ResultPanel::Feedback::None) {
            // The error row is expected to log a critical message. Qt Test fails the test if no
            // message matching the pattern comes, so the logging is checked as well.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("qxScore|score|busy"));
        }
        // The clip is handed on once the host's capture loop has ended; the
        // score is asked for then and its wait shows.
        int handedOn = 0;
        bool waitShown = false;
        // The waiting state is read inside the signal. By the time the wait below notices that
        // handedOn has changed, the event loop may already have brought the score and ended the
        // waiting.
        connect(panel->recordPanel(), &RecordPanel::qxrecord_stop, this, [&] {
            ++handedOn;
            waitShown = panel->audioPanel()->isRecordWaiting();
        });
        panel->recordPanel()->confirm();
        QTRY_COMPARE_WITH_TIMEOUT(handedOn, 1, 10000);
        QVERIFY(waitShown);
        // The waiting must end for a refused score too, otherwise the panel would stay blocked
        // after a server error.
        QTRY_VERIFY(!panel->audioPanel()->isRecordWaiting());
        QCOMPARE(server.requestCount("/logic/api/qxScore"), 1);
        const QJsonObject body = server.requests("/logic/api/qxScore").constFirst().json();
        QCOMPARE(body.value(QStringLiteral("text")).toString(), RecordLab::DefaultSentence);
        // The audio is sent as Base64 text; decoded, it must equal the 3200 bytes given to the
        // host, with nothing lost or added.
        QCOMPARE(
            QByteArray::fromBase64(body.value(QStringLiteral("audioData")).toString().toLatin1()),
            QByteArray(3200, '\x04'));
        QCOMPARE(panel->resultPanel()->feedback(), feedback);
        QCOMPARE(panel->resultPanel()->isVisible(), feedback != ResultPanel::Feedback::None);
        QCOMPARE(lab.rankPanel()->rank(), stars);
        // The next recording goes under a new voice id.
        QVERIFY(panel->voiceId().startsWith(QLatin1String("RecordLab#1#")));
    }

    void previewLoads()
    {
        AvatarPreviewOptions options;
        options.demo = true;
        QXAvatarPreview preview(options);
        QVERIFY(!render("qrc:/Koutou/devtools/QXAvatarPreviewView.qml", &preview, QSize(600, 1067))
                     .isNull());
    }

    // A timed preview (--screenshot with --at) ends while its teacher still
    // speaks on the manual clock it owns: the players go before the clock.
    void aTimedPreviewEndsCleanlyWhileSpeaking()
    {
        QTemporaryDir dir;
        AvatarPreviewOptions options;
        options.demo = true;
        options.screenshotFile = dir.filePath(QStringLiteral("at.png"));
        options.atMs = 100;
        auto preview = std::make_unique<QXAvatarPreview>(options);
        preview->start();
        // Makes sure the teacher is in the middle of speaking. If speech had not begun, the
        // destruction below would not exercise the case at all; there is no check after it, as
        // getting through it is the test.
        QVERIFY(preview->teacher()->isSpeaking());
        preview.reset();
    }

    void previewNamesTheVisemeDue()
    {
        // Each entry is a viseme and how long it lasts, so the three cover 0 to 100, 100 to 200
        // and 200 to 250. Time 150 falls into the second, whose two visemes are joined with a
        // plus. Time 220 falls into the third, which has no sounds to name and shows its bare
        // number. Time 250 is the end of the list and gives the first entry again.
        const QJsonArray list{QJsonArray{"21", 100}, QJsonArray{"1 6", 100}, QJsonArray{"99", 50}};
        QCOMPARE(QXAvatarPreview::visemeDueAt(list, 0), QString("viseme 21 (p b m)"));
        QCOMPARE(QXAvatarPreview::visemeDueAt(list, 150), QString("viseme 1 (æ ə ʌ) + 6 (j i ɪ)"));
        QCOMPARE(QXAvatarPreview::visemeDueAt(list, 220), QString("viseme 99"));
        QCOMPARE(QXAvatarPreview::visemeDueAt(list, 250), QString("viseme 21 (p b m)"));
    }
    // The self-test counts what leaves a view broken, and not the app's own
    // logging of failures it handles.
    void selfTestCountsViewWarnings_data()
    {
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("counted");
        QTest::newRow("component not ready")
            << QByteArray("default") << QStringLiteral("QQmlComponent: Component is not ready")
            << true;
        QTest::newRow("binding in a view")
            << QByteArray("qml") << QStringLiteral("Unable to assign [undefined]") << true;
        QTest::newRow("view file named")
            << QByteArray("default") << QStringLiteral("qrc:/Koutou/app/Main.qml:3: TypeError")
            << true;
        QTest::newRow("app's own log")
            << QByteArray("koutou.http") << QStringLiteral("##server failed to handle") << false;
        QTest::newRow("other library")
            << QByteArray("default") << QStringLiteral("PulseAudioService: failed") << false;
    }
    void selfTestCountsViewWarnings()
    {
        QFETCH(QByteArray, category);
        QFETCH(QString, message);
        QFETCH(bool, counted);
        // Called again for every row, so repeated calls must not make one warning count twice. The
        // counter runs on across rows, which is why the difference is compared.
        ViewSelfTest::watchWarnings();
        const int before = ViewSelfTest::warningCount();
        // QLoggingCategory keeps the pointer it is given and does not copy the name, so the byte
        // array has to outlive it.
        const QLoggingCategory logCategory(category.constData());
        // The expected text must match exactly, hence noquote() below. The warning still has to
        // reach Qt Test after being counted, or the test fails for a message that did not come.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
        qCWarning(logCategory).noquote() << message;
        QCOMPARE(ViewSelfTest::warningCount() - before, counted ? 1 : 0);
    }
};

// Supplies main() and the event loop; the moc output follows because the Q_OBJECT class is defined
// in this source file.
QTEST_MAIN(TestDevtools)
#include "tst_devtools.moc"
