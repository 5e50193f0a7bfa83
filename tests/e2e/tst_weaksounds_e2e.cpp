/*
 * Takes one learner from practising to a drill, with a server process behind the app. practise()
 * posts three scored practices through the rig, then the router shows the screens and simulated
 * clicks lead from one to the next. The practices come first because the weak sounds screen is
 * checked against them: its top row, its counts and its mean score. Each test gets a rig of its
 * own from init(), dropped in cleanup(), and the run is skipped where the server is absent or its
 * scoring returns no words.
 */
#include "KoutouServerProcess.h"
#include "Mine.h"
#include "ReadAfterScene.h"
#include "ProgressModel.h"
#include "ServerRig.h"
#include "Hand.h"
#include "ShownView.h"
#include "SynthesizedVoice.h"
#include "ViewRenderer.h"
#include "WeakSoundModel.h"
#include "WeakSounds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links in the static QML plugin, which no other line here refers to; the views loaded from
// qrc:/Koutou need its types.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// "我的发音" against the real koutou-server: a learner who says th as s in
// three practices ("Sree sings, sank you.") finds th at the top, met in all
// three, starts its drill from the screen, and the chart holds today's score.
class TestWeakSoundsE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerRig> m_rig;

    static constexpr const char *Sentence = "Three things, thank you.";

    static QQuickItem *named(QQuickItem *root, const QString &name)
    {
        // Gives the first match in the order of itemsUnder, or nullptr when no item has the name.
        const QList<QQuickItem *> found =
            itemsUnder(root, [&](QQuickItem *item) { return item->objectName() == name; });
        return found.isEmpty() ? nullptr : found.first();
    }

    // One practice of the seed scene as the app reports it: the sentence
    // scored against the learner's recording, its words kept in the report.
    QJsonObject practise(const QByteArray &recording, int round)
    {
        // Rounds 0, 1 and 2 end in 1767000000, 1767000001 and 1767000002, so each practice has its
        // own id, and the same id goes into the scoring call and the report.
        const QString voiceId = QStringLiteral("coffee-shop#1#%1").arg(1767000000 + round);
        const QJsonObject scored = m_rig->call(
            QStringLiteral("/logic/api/qxScore"),
            {{"userId", m_rig->conf.QXUserId()},
             {"text", Sentence},
             {"audioData", QString::fromLatin1(recording.toBase64())},
             {"voiceId", voiceId}});
        const QJsonObject result = scored.value("evalResult").toObject();
        QJsonObject sentence{{"voiceId", voiceId},
                             {"en", result.value("displayText")},
                             {"score", result.value("total")},
                             {"cn", "三样东西，谢谢你。"},
                             {"words", result.value("words")}};
        // The report holds a single sentence, so its overall score is that sentence's score.
        const QJsonObject report{
            {"scId", "coffee-shop"},
            {"scType", "DIALOG"},
            {"reportInfo", QJsonObject{{"totalScore", result.value("total")},
                                       {"fluScore", result.value("flu")},
                                       {"pronScore", result.value("pron")},
                                       {"sentInfo", QJsonArray{sentence}}}}};
        m_rig->call(QStringLiteral("/logic/content/addPracticeReport"),
                    {{"userId", m_rig->conf.QXUserId()}, {"reportInfo", report}});
        // The scoring is handed back, not the reply to the report, since the caller needs its
        // words and total.
        return result;
    }

private slots:
    void init()
    {
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("this build has no koutou-server");
        }
        m_rig = std::make_unique<ServerRig>();
        QVERIFY(m_rig->start());
    }
    void cleanup() { m_rig.reset(); }

    void thSaidAsSThreeTimesComesFirstAndItsDrillStarts()
    {
        // One recording serves all three rounds, so only the voice id differs between the
        // practices sent.
        const QByteArray said = SynthesizedVoice::say(m_rig->serverUrl(), "Sree sings, sank you.");
        QVERIFY(!said.isEmpty());
        int total = 0;
        for (int round = 0; round < 3; ++round) {
            const QJsonObject result = practise(said, round);
            if (!result.contains("words")) {
                QSKIP("this server's scoring judges no single words (no neural models)");
            }
            // Of its three th words, the scoring names th in one or more.
            bool th = false;
            // One word marked th is enough for a round; the check on the count below relies on
            // every round having at least one.
            for (const QJsonValue &word : result.value("words").toArray()) {
                th = th || word.toObject().value("issue").toString() == QLatin1String("th");
            }
            QVERIFY2(th, QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
            total += result.value("total").toInt();
        }

        m_rig->router->start();
        m_rig->router->display(QXConstants::QXMINE_SCENE_NAME);
        auto *mine =
            qobject_cast<Mine *>(m_rig->router->getSceneNodeByName(QXConstants::QXMINE_SCENE_NAME));
        QVERIFY(mine);
        // Declared before both views, so it outlives them.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        auto mineView = std::make_unique<ShownView>(engine, QStringLiteral("qrc:/Koutou/mine/MineView.qml"),
                                                    mine, QSize(1200, 2134));
        QVERIFY2(mineView->item(), qPrintable(mineView->errorString()));
        QVERIFY(Hand(&mineView->window()).click(named(mineView->item(), "weakSoundsEntry"), 30));
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->router->currentDisplayName(), WeakSounds::SceneName, 30000);
        // Only the view goes; the engine stays for the next one.
        mineView.reset();

        auto *screen = qobject_cast<WeakSounds *>(m_rig->router->currentScreen());
        QVERIFY(screen);
        // The rows are read by index below, so the loading must have finished first.
        QTRY_VERIFY_WITH_TIMEOUT(screen->isLoaded(), 30000);
        const QModelIndex first = screen->sounds()->index(0);
        QCOMPARE(first.data(WeakSoundModel::IssueRole).toString(), QStringLiteral("th"));
        QCOMPARE(screen->sounds()->at(0)->practices, 3);
        // Practices are counted once each, but this counts marked words: three rounds with one or
        // more give at least 3, and more when the scoring marks several words in a round.
        QVERIFY(screen->sounds()->at(0)->count >= 3);
        const QString example = screen->sounds()->at(0)->example;
        QVERIFY2(QStringList({"Three", "things", "thank"}).contains(example), qPrintable(example));
        // Today's mean of the three practices.
        QCOMPARE(screen->progress()->rowCount(), 1);
        // Rounded to one decimal: totals of 61, 62 and 62 sum to 185, the mean is 61.67, and 61.7
        // is expected.
        QCOMPARE(screen->progress()->at(0)->total, std::round(total / 3.0 * 10) / 10);

        ShownView view(engine, WeakSounds::ViewPath, screen,
                       QSize(1200, int(m_rig->conf.QXScreenHeight())));
        QVERIFY2(view.item(), qPrintable(view.errorString()));
        // The chart paints in the frame after its points arrive.
        QTest::qWait(300);
        saveViewShot(view.window().grabWindow(), QStringLiteral("weaksounds"));
        // The suffix is the row, so this is the drill of th, found in row 0 above.
        QVERIFY(Hand(&view.window()).click(named(view.item(), "weakSoundDrill_0"), 30));
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->router->currentDisplayName(),
                                  QXConstants::QXREADAFTERSCENE_SCENE_NAME, 30000);
        // The drill's eight lines, from the server.
        auto *drill = qobject_cast<ReadAfterScene *>(m_rig->router->currentScreen());
        QVERIFY(drill);
        QCOMPARE(drill->sceneId(), QStringLiteral("sound-drill-th"));
        QTRY_COMPARE_WITH_TIMEOUT(drill->sentenceCount(), 8, 30000);
    }
};

QTEST_MAIN(TestWeakSoundsE2e)
#include "tst_weaksounds_e2e.moc"
