/*
 * Feeds small JSON line lists to the scene model and checks the items, their numbering and their
 * voice ids. An id reads scene#index#time, so the tests replace the clock before loading lines and
 * can then compare whole strings. The index parser is static and runs both on ids the model made
 * and on hand-written ones.
 */
#include "QXSceneModel.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The scene model: items from practice lines and the voice ids that name
// the learner's recordings.
class TestSceneModel : public QObject
{
    Q_OBJECT

    static QJsonArray lines(const QByteArray &json)
    {
        // Text that does not parse gives an empty array, which the model takes as a scene without
        // lines.
        return QJsonDocument::fromJson(json).array();
    }

private slots:
    void itemsFromLines()
    {
        QXSceneModel model(QStringLiteral("S1"));
        // Set before the lines are loaded, because loading them already stamps the ids.
        model.setClock([] { return qint64(1700000000); });
        model.updateContentItems(lines(R"([
            {"en": "Good morning.", "cn": "早上好。", "role": ""},
            {"en": "How are you?", "role": ""},
            {"en": "Fine.", "cn": null, "role": "", "image": "x"}
        ])"));
        QCOMPARE(model.count(), 3);
        QCOMPARE(model.itemAt(0)->englishText, QStringLiteral("Good morning."));
        QCOMPARE(model.itemAt(0)->chineseText, QStringLiteral("早上好。"));
        QCOMPARE(model.itemAt(0)->hintText, QStringLiteral("Good morning."));
        QCOMPARE(model.itemAt(0)->voiceId, QStringLiteral("S1#0#1700000000"));
        // A missing "cn" and a null "cn" both come out as empty text; neither makes the line
        // invalid.
        QCOMPARE(model.itemAt(1)->chineseText, QString());
        QCOMPARE(model.itemAt(2)->chineseText, QString());
        QCOMPARE(model.itemAt(2)->voiceId, QStringLiteral("S1#2#1700000000"));
        QVERIFY(!model.itemAt(3));
        QVERIFY(!model.itemAt(-1));
    }

    void emptyAndBadLines()
    {
        QXSceneModel model(QStringLiteral("S"));
        model.updateContentItems(lines(R"([{"en": "a"}])"));
        // Loading replaces the earlier items, so an empty list leaves none behind.
        model.updateContentItems(QJsonArray());
        QCOMPARE(model.count(), 0);

        // Lines that are not objects or have no text "en" are skipped; the
        // remaining items are numbered by their place in the scene's list.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^##invalid practice line")));
        // One call covers one message, so the three bad lines below need three; an expected
        // warning that fails to come fails the test.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^##invalid practice line")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^##invalid practice line")));
        model.updateContentItems(lines(R"([3, {"cn": "无"}, {"en": 5}, {"en": "ok"}])"));
        QCOMPARE(model.count(), 1);
        QCOMPARE(QXSceneModel::getItemIndex(model.itemAt(0)->voiceId), 3);
    }

    void renewedVoiceIdsUseTheNewTime()
    {
        qint64 now = 100;
        QXSceneModel model(QStringLiteral("S"));
        // Captured by reference, so changing now later moves the model's clock.
        model.setClock([&now] { return now; });
        model.updateContentItems(lines(R"([{"en": "a"}, {"en": "b"}])"));
        now = 205;
        model.renewVoiceIds();
        QCOMPARE(model.itemAt(1)->voiceId, QStringLiteral("S#1#205"));
        // Within the same second the ids still change.
        model.renewVoiceIds();
        // The clock still says 205, the time already used, so the renewal takes 205 + 1.
        QCOMPARE(model.itemAt(0)->voiceId, QStringLiteral("S#0#206"));
    }

    void getItemIndex_data()
    {
        QTest::addColumn<QString>("voiceId");
        QTest::addColumn<int>("index");
        QTest::newRow("three parts") << "S#2#1700000000" << 2;
        QTest::newRow("first") << "S#0#1" << 0;
        QTest::newRow("two parts") << "S#2" << -1;
        // Exactly three parts are accepted, even where a number stands in the middle or further
        // on.
        QTest::newRow("four parts") << "S#x#2#1" << -1;
        QTest::newRow("scene id with #") << "A#B#2#1" << -1;
        QTest::newRow("middle not a number") << "S#two#1" << -1;
        QTest::newRow("middle empty") << "S##1" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("free talk form") << "13800138000#1700000000#0#1700000001#R" << -1;
    }

    void getItemIndex()
    {
        QFETCH(QString, voiceId);
        QFETCH(int, index);
        QCOMPARE(QXSceneModel::getItemIndex(voiceId), index);
    }
};

QTEST_GUILESS_MAIN(TestSceneModel)
#include "tst_scenemodel.moc"
