/*
 * Checks the figures of a practice report: build() turns a list of attempts into one entry per
 * attempt plus overall scores, and practiceRecord() wraps that object with the scene's id and
 * type. Fractions are rounded up, so the tables choose values on both sides of a whole number. The
 * tests call static functions on plain data and can run in any order.
 */
#include "PracticeReport.h"

#include <QJsonArray>
#include <QTest>

// Needed to use the list of attempts as a column of a QTest table.
Q_DECLARE_METATYPE(QList<PracticeAttempt>)

// Aggregation and rounding of practice reports.
class TestPracticeReport : public QObject
{
    Q_OBJECT

    static PracticeAttempt attempt(double fluency, double pronunciation,
                                   const QString &voiceId = QStringLiteral("S#1#1"))
    {
        // Takes fluency before pronunciation. Attempts made without a voice id share the default
        // one, which is how the rows below get several attempts at one line.
        return PracticeAttempt{voiceId, QStringLiteral("[color=#00ac73]Hi[/color]"), fluency,
                               pronunciation, QString()};
    }

private slots:
    void roundUp_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("half") << 85.5 << 86;
        QTest::newRow("whole") << 60.0 << 60;
        // Rounding up has a tolerance: an error in the last digits of a double must not turn 60
        // into 61, while a real fraction such as 70.01 does give 71.
        QTest::newRow("just above by error") << (0.1 + 0.2) * 200.0 << 60; // 60.000000000000007
        QTest::newRow("third") << 200.0 / 3.0 << 67;
        QTest::newRow("small fraction") << 70.01 << 71;
        QTest::newRow("zero") << 0.0 << 0;
    }

    void roundUp()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(PracticeReport::roundUp(value), rounded);
    }

    void totals_data()
    {
        QTest::addColumn<QList<PracticeAttempt>>("attempts");
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("fluency");
        QTest::addColumn<int>("pronunciation");

        // An attempt's score is the mean of its two values, rounded up: (70 + 89) / 2 = 79.5 gives
        // 80.
        QTest::newRow("single") << QList<PracticeAttempt>{attempt(70, 89)} << QList<int>{80} << 80
                                << 70 << 89;
        // The first score is 85.5, so 86. The pronunciation mean is (91 + 60) / 2 = 75.5, so 76,
        // and the fluency mean is exactly 70.
        QTest::newRow("mixed") << QList<PracticeAttempt>{attempt(80, 91), attempt(60, 60)}
                               << QList<int>{86, 60} << 73 << 70 << 76;
        // Attempts are not merged, although they share a voice id: all four count. Fluency is 205
        // / 4 = 51.25 and pronunciation 206 / 4 = 51.5, both 52 when rounded up.
        QTest::newRow("retries of one line")
            << QList<PracticeAttempt>{attempt(50, 50), attempt(55, 55), attempt(60, 60),
                                      attempt(40, 41)}
            << QList<int>{50, 55, 60, 41} << 52 << 52 << 52;
        QTest::newRow("fractional scores")
            << QList<PracticeAttempt>{attempt(85.5, 90)} << QList<int>{88} << 88 << 86 << 90;
        // Any fraction above zero counts as a full point: the second attempt's mean of 0.5 becomes
        // 1.
        QTest::newRow("zeros") << QList<PracticeAttempt>{attempt(0, 0), attempt(0, 1)}
                               << QList<int>{0, 1} << 1 << 0 << 1;
    }

    void totals()
    {
        QFETCH(QList<PracticeAttempt>, attempts);
        QFETCH(QList<int>, scores);
        QFETCH(int, total);
        QFETCH(int, fluency);
        QFETCH(int, pronunciation);

        const QJsonObject report = PracticeReport::build(attempts);
        QCOMPARE(report.value(QStringLiteral("totalScore")).toInt(), total);
        QCOMPARE(report.value(QStringLiteral("fluScore")).toInt(), fluency);
        QCOMPARE(report.value(QStringLiteral("pronScore")).toInt(), pronunciation);
        const QJsonArray sentInfo = report.value(QStringLiteral("sentInfo")).toArray();
        QCOMPARE(sentInfo.size(), scores.size());
        for (int i = 0; i < scores.size(); ++i) {
            const QJsonObject entry = sentInfo.at(i).toObject();
            QCOMPARE(entry.value(QStringLiteral("score")).toInt(), scores.at(i));
            // toInt() returns 0 for a number that is not whole, so a stray 0.5 would pass the
            // comparison above where 0 is expected. Comparing as double closes that gap.
            QVERIFY(entry.value(QStringLiteral("score")).toDouble() ==
                    scores.at(i)); // whole numbers
            QCOMPARE(entry.value(QStringLiteral("voiceId")).toString(), attempts.at(i).voiceId);
            QCOMPARE(entry.value(QStringLiteral("en")).toString(), attempts.at(i).displayText);
            QVERIFY(entry.contains(QStringLiteral("cn")));
        }
    }

    // An empty object is the sign that there is nothing to report, as opposed to a report full of
    // zeros.
    void noAttemptNoReport() { QVERIFY(PracticeReport::build({}).isEmpty()); }

    void practiceRecord()
    {
        const QJsonObject scores = PracticeReport::build({attempt(80, 80)});
        const QJsonObject record =
            PracticeReport::practiceRecord(QStringLiteral("S1"), QStringLiteral("DIALOG"), scores);
        QCOMPARE(record.value(QStringLiteral("scId")).toString(), QStringLiteral("S1"));
        QCOMPARE(record.value(QStringLiteral("scType")).toString(), QStringLiteral("DIALOG"));
        QCOMPARE(record.value(QStringLiteral("reportInfo")).toObject(), scores);
        // Without a type the key is still written, with JSON null as its value: a missing key
        // would read as undefined, for which isNull() is false.
        QVERIFY(PracticeReport::practiceRecord(QStringLiteral("S1"), QString(), scores)
                    .value(QStringLiteral("scType"))
                    .isNull());
    }
};

QTEST_GUILESS_MAIN(TestPracticeReport)
#include "tst_practicereport.moc"
