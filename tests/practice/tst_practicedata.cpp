/*
 * Checks, with tables of input and expected result, how evaluations and exchanges are read from
 * JSON and how the practice screen is laid out for a given height. The two parsers return an
 * optional, and the rows mark which input must give nothing at all. The layout rows compute their
 * expectations from the constants of PracticeLayout, so they follow a change of those sizes. No
 * server, screen or shared state is involved.
 */
#include "EvaluationResult.h"
#include "FreeTalkExchange.h"
#include "PracticeLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// What the practice screens read from server replies, and where their parts go.
class TestPracticeData : public QObject
{
    Q_OBJECT

    static QJsonValue json(const QByteArray &text)
    {
        // fromJson() takes only an object or an array at the top level, so the text is wrapped in
        // an array and taken out again. That lets rows pass a bare null.
        return QJsonDocument::fromJson("[" + text + "]").array().at(0);
    }

private slots:
    void evaluation_data()
    {
        // Where valid is false, the zeros for total and pron are fillers that the test does not
        // compare.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("pron");

        QTest::newRow("complete")
            << QByteArray(R"({"total":85,"pron":80,"flu":90,"text":"hi","displayText":"Hi"})")
            << true << 85.0 << 80.0;
        QTest::newRow("no texts") << QByteArray(R"({"total":5,"pron":6,"flu":7})") << true << 5.0
                                  << 6.0;
        // Scores are clamped to 0..100 and not refused: 130 becomes 100 and -4 becomes 0.
        QTest::newRow("above 100")
            << QByteArray(R"({"total":130,"pron":-4,"flu":50})") << true << 100.0 << 0.0;
        // One missing score makes the whole record invalid, even though the other two are fine.
        QTest::newRow("missing flu")
            << QByteArray(R"({"total":85,"pron":80})") << false << 0.0 << 0.0;
        QTest::newRow("digits for a score")
            << QByteArray(R"({"total":"85","pron":"80.5","flu":90})") << true << 85.0 << 80.5;
        // Text counts as a score only if it is a number from end to end; leading digits, as in
        // "85分", are not enough.
        QTest::newRow("text score")
            << QByteArray(R"({"total":"85分","pron":80,"flu":90})") << false << 0.0 << 0.0;
        QTest::newRow("empty text score")
            << QByteArray(R"({"total":"","pron":80,"flu":90})") << false << 0.0 << 0.0;
        QTest::newRow("null score")
            << QByteArray(R"({"total":null,"pron":80,"flu":90})") << false << 0.0 << 0.0;
        QTest::newRow("true score")
            << QByteArray(R"({"total":true,"pron":80,"flu":90})") << false << 0.0 << 0.0;
        QTest::newRow("null") << QByteArray("null") << false << 0.0 << 0.0;
        QTest::newRow("array") << QByteArray("[85,80,90]") << false << 0.0 << 0.0;
    }

    void evaluation()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, valid);
        QFETCH(double, total);
        QFETCH(double, pron);
        const auto result = EvaluationResult::fromJson(json(record));
        QCOMPARE(result.has_value(), valid);
        if (valid) {
            QCOMPARE(result->total, total);
            QCOMPARE(result->pron, pron);
        }
    }

    void exchange_data()
    {
        // The two sides are not treated alike: the learner's text may be empty, while a blank
        // teacher line invalidates the exchange.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("valid");

        QTest::newRow("two pairs")
            << QByteArray(R"([["Teacher","Hi!"],["Student","Hello."]])") << true;
        QTest::newRow("empty answer")
            << QByteArray(R"([["Teacher","Hi!"],["Student",""]])") << true;
        QTest::newRow("three pairs") << QByteArray(R"([["T","a"],["S","b"],["T","c"]])") << false;
        QTest::newRow("one pair") << QByteArray(R"([["T","a"]])") << false;
        QTest::newRow("pair of three") << QByteArray(R"([["T","a","x"],["S","b"]])") << false;
        QTest::newRow("number text") << QByteArray(R"([["T",1],["S","b"]])") << false;
        QTest::newRow("no teacher line") << QByteArray(R"([["T","  "],["S","b"]])") << false;
        QTest::newRow("object") << QByteArray(R"({"T":"a"})") << false;
        QTest::newRow("missing") << QByteArray("null") << false;
    }

    void exchange()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, valid);
        const auto exchange = FreeTalkExchange::fromJson(json(value));
        QCOMPARE(exchange.has_value(), valid);
        if (valid) {
            // Both valid rows share these values, which is why the learner's text, where they
            // differ, is not compared.
            QCOMPARE(exchange->teacherRole, QStringLiteral("Teacher"));
            QCOMPARE(exchange->teacherText, QStringLiteral("Hi!"));
            QCOMPARE(exchange->learnerRole, QStringLiteral("Student"));
        }
    }

    void layout_data()
    {
        QTest::addColumn<double>("screenHeight");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");

        // The expected positions derive from these two, so only the margins are written out as
        // numbers.
        const double top = PracticeLayout::ContentTop;
        const double height = PracticeLayout::ContentHeight;
        // A tall screen: full size, 109 units above the bottom.
        QTest::newRow("tall") << 2400.0 << 1.0 << 0.0 << 2400.0 - 109 - height;
        // Exactly 20 units short still keeps the size.
        QTest::newRow("just fits")
            << top + height - 20 << 1.0 << 0.0 << top + height - 20 - 109 - height;
        // A short screen: shrunk to fit below its top, centred.
        const double shortHeight = 1600.0;
        // The scale leaves 50 units free at the bottom. The content is 1200 wide, so at a scale of
        // 0.9, for example, it would be 1080 wide and start at x = 60.
        const double s = (shortHeight - top - 50) / height;
        QTest::newRow("short") << shortHeight << s << (1200 - 1200 * s) / 2 << top;
    }

    void layout()
    {
        QFETCH(double, screenHeight);
        QFETCH(double, scale);
        QFETCH(double, x);
        QFETCH(double, y);
        const PracticeLayout layout = PracticeLayout::forScreenHeight(screenHeight);
        QCOMPARE(layout.contentScale, scale);
        QCOMPARE(layout.contentX, x);
        QCOMPARE(layout.contentY, y);
        // The wait panel is centred as 1000 units high and takes no part in the shrinking: y is
        // 700 on a screen of 2400 and 300 on one of 1600.
        QCOMPARE(layout.waitPanelY, (screenHeight - 1000) / 2);
        // The avatar's offset is -159 whatever the screen height.
        QCOMPARE(layout.avatarOffsetY, 141.0 - 300.0);
    }
};

// Nothing here draws, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestPracticeData)
#include "tst_practicedata.moc"
