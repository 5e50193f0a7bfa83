/*
 * Feeds small JSON viseme lists to the frame builder and compares the resulting animation as text,
 * with no sound or picture involved. A list passes through parse() into the builder together with
 * the made-up image set of frameSet(), and describe() writes the frames in the short form the rows
 * use. Lengths are relative to the frame period, so at 20 frames per second 0.8 means 40 ms.
 * Critical messages for bad entries are part of the expected result and are announced before the
 * builder runs. Only the last test looks at the images packaged with the program.
 */
#include "QXLipAnimation.h"
#include "QXVisemeFrameBuilder.h"
#include "QXVisemeFrameSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Building the lip animation from a viseme list, and which frame is due at
// a play position.
class TestVisemeFrames : public QObject
{
    Q_OBJECT

private:
    // A and B have five images, C three; nothing else exists.
    static QXVisemeFrameSet frameSet()
    {
        // The folder name is only a label here: the counts alone decide which ids are valid, so
        // C_3 exists and C_5 does not.
        return QXVisemeFrameSet(QStringLiteral(":/test"), {{"A", 5}, {"B", 5}, {"C", 3}});
    }

    // Text that is neither a JSON array nor an object becomes a plain string value, so that the
    // builder can also be given something that is no list at all.
    static QJsonValue parse(const QByteArray &json)
    {
        const QJsonDocument document = QJsonDocument::fromJson(json);
        if (document.isArray()) {
            return document.array();
        }
        if (document.isObject()) {
            return document.object();
        }
        return QJsonValue(QString::fromUtf8(json));
    }

    // "A_1:0.8 A_3:1.04": frame ids with relative lengths.
    static QString describe(const QXLipAnimation &animation)
    {
        QStringList parts;
        for (const QXLipFrame &frame : animation.frames()) {
            // Five significant digits keep the expected texts short: 480 / 450 is written as
            // 1.0667.
            parts.append(frame.frameId + ':' + QString::number(frame.relativeLength, 'g', 5));
        }
        return parts.join(' ');
    }

private slots:
    // k is the number of whole frame periods each id of an entry gets: its duration divided by the
    // number of ids and by the period, rounded down. The frames then share the time evenly. For
    // 260 ms at 50 ms per frame, k is 5 and each of the five frames lasts 260 / 250 = 1.04
    // periods. Below one period there is still one frame, and above nine there are still nine,
    // only longer: 600 / 450 = 1.3333.
    void build_data()
    {
        QTest::addColumn<QByteArray>("visemeList");
        QTest::addColumn<int>("frameRate");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QStringList>("errors");

        const QString nine = "A_1 A_2 A_3 A_4 A_5 A_4 A_3 A_2 A_1";
        // Gives each id of a list the same length: "A_1 A_3" with "1" becomes "A_1:1 A_3:1".
        auto all = [](const QString &ids, const QString &length) {
            QStringList parts;
            for (const QString &id : ids.split(' ')) {
                parts.append(id + ':' + length);
            }
            return parts.join(' ');
        };

        // Image numbers by k, at 20 frames per second (50 ms).
        QTest::newRow("k=0") << QByteArray(R"([["A",40]])") << 20 << "A_1:0.8" << QStringList();
        QTest::newRow("k=1") << QByteArray(R"([["A",60]])") << 20 << "A_1:1.2" << QStringList();
        // Two ids in 100 ms leave 50 ms each, so k is 1. In a shared entry that single frame is
        // image 2, while a lone id at k=1 shows image 1.
        QTest::newRow("k=1 multi")
            << QByteArray(R"([["A B",100]])") << 20 << "A_2:1 B_2:1" << QStringList();
        QTest::newRow("k=2") << QByteArray(R"([["A",100]])") << 20 << "A_1:1 A_3:1"
                             << QStringList();
        QTest::newRow("k=3") << QByteArray(R"([["A",150]])") << 20 << all("A_1 A_3 A_5", "1")
                             << QStringList();
        QTest::newRow("k=4") << QByteArray(R"([["A",200]])") << 20 << all("A_1 A_3 A_5 A_3", "1")
                             << QStringList();
        QTest::newRow("k=5") << QByteArray(R"([["A",260]])") << 20
                             << all("A_1 A_3 A_5 A_3 A_1", "1.04") << QStringList();
        // From here on the gaps fill up one at a time: image 2 on the way up, image 2 on the way
        // down at k=7, image 4 on the way up at k=8, and image 4 on the way down at k=9.
        QTest::newRow("k=6") << QByteArray(R"([["A",300]])") << 20
                             << all("A_1 A_2 A_3 A_5 A_3 A_1", "1") << QStringList();
        QTest::newRow("k=7") << QByteArray(R"([["A",350]])") << 20
                             << all("A_1 A_2 A_3 A_5 A_3 A_2 A_1", "1") << QStringList();
        QTest::newRow("k=8") << QByteArray(R"([["A",400]])") << 20
                             << all("A_1 A_2 A_3 A_4 A_5 A_3 A_2 A_1", "1") << QStringList();
        QTest::newRow("k=9") << QByteArray(R"([["A",480]])") << 20 << all(nine, "1.0667")
                             << QStringList();
        QTest::newRow("k=12") << QByteArray(R"([["A",600]])") << 20 << all(nine, "1.3333")
                              << QStringList();
        // 99.9 / 50 is 1.998, which rounds down to 1: one long frame, not two short ones.
        QTest::newRow("k just below 2")
            << QByteArray(R"([["A",99.9]])") << 20 << "A_1:1.998" << QStringList();

        // Several ids share an entry's time.
        QTest::newRow("k=2 multi")
            << QByteArray(R"([["A B",200]])") << 20 << all("A_1 A_3 B_1 B_3", "1") << QStringList();
        // 90 ms among three ids is 30 ms each, or 0.6 of a period, so k is 0 and image 1 is used
        // even though the entry is shared.
        QTest::newRow("three ids")
            << QByteArray(R"([["A B C",90]])") << 20 << all("A_1 B_1 C_1", "0.6") << QStringList();
        QTest::newRow("entries in order") << QByteArray(R"([["A",40],["B",100]])") << 20
                                          << "A_1:0.8 B_1:1 B_3:1" << QStringList();
        // At 25 frames per second the period is 40 ms, so 80 ms are two full frames.
        QTest::newRow("other frame rate")
            << QByteArray(R"([["A",40],["B",80]])") << 25 << "A_1:1 B_1:1 B_3:1" << QStringList();

        // Missing images: skipped, the others keep their lengths.
        QTest::newRow("3-image viseme at k=3")
            << QByteArray(R"([["C",150]])") << 20 << "C_1:1 C_3:1"
            << QStringList{"##frameId:C_5 is invalid for ani"};
        QTest::newRow("unknown viseme") << QByteArray(R"([["Z",40],["A",40]])") << 20 << "A_1:0.8"
                                        << QStringList{"##frameId:Z_1 is invalid for ani"};
        // The id is taken whole with the image number put behind it; the underscore inside does
        // not turn it into image B of A.
        QTest::newRow("id with an underscore") << QByteArray(R"([["A_B",40]])") << 20 << ""
                                               << QStringList{"##frameId:A_B_1 is invalid for ani"};
        // The empty id between the spaces still takes its share. The 90 ms are split three ways,
        // so A and B get 30 ms each instead of 45.
        QTest::newRow("two spaces") << QByteArray(R"([["A  B",90]])") << 20 << "A_1:0.6 B_1:0.6"
                                    << QStringList{"##frameId:_1 is invalid for ani"};

        // Malformed entries: skipped, the next follows at once.
        const QString format = "##visemeList format error";
        QTest::newRow("three items")
            << QByteArray(R"([["A",40,1],["B",40]])") << 20 << "B_1:0.8" << QStringList{format};
        QTest::newRow("one item") << QByteArray(R"([["A"],["B",40]])") << 20 << "B_1:0.8"
                                  << QStringList{format};
        QTest::newRow("not an entry")
            << QByteArray(R"(["A 40",["B",40]])") << 20 << "B_1:0.8" << QStringList{format};
        QTest::newRow("id not a text")
            << QByteArray(R"([[3,40],["B",40]])") << 20 << "B_1:0.8" << QStringList{format};
        // A number written as text is refused, not converted.
        QTest::newRow("duration a text")
            << QByteArray(R"([["A","40"],["B",40]])") << 20 << "B_1:0.8" << QStringList{format};
        QTest::newRow("zero duration")
            << QByteArray(R"([["A",0],["B",40]])") << 20 << "B_1:0.8" << QStringList{format};
        QTest::newRow("negative duration")
            << QByteArray(R"([["A",-50],["B",40]])") << 20 << "B_1:0.8" << QStringList{format};
        QTest::newRow("null duration")
            << QByteArray(R"([["A",null],["B",40]])") << 20 << "B_1:0.8" << QStringList{format};
        // k would be 20 million here, yet the list is accepted and still gives nine frames, each
        // 1e9 / 450 periods long.
        QTest::newRow("huge duration")
            << QByteArray(R"([["A",1e9]])") << 20 << all(nine, QString::number(1e9 / 450, 'g', 5))
            << QStringList();
        // A list of the wrong type is reported once and gives an empty animation, whereas an empty
        // list gives the same animation without a message.
        QTest::newRow("not an array")
            << QByteArray(R"({"A":40})") << 20 << "" << QStringList{format};
        QTest::newRow("a text") << QByteArray("A 40") << 20 << "" << QStringList{format};
        QTest::newRow("empty list") << QByteArray("[]") << 20 << "" << QStringList();
    }

    void build()
    {
        QFETCH(QByteArray, visemeList);
        QFETCH(int, frameRate);
        QFETCH(QString, frames);
        QFETCH(QStringList, errors);

        for (const QString &error : errors) {
            // ignoreMessage() also makes the row fail when the message does not appear, so this
            // checks the errors as well as silencing them.
            QTest::ignoreMessage(QtCriticalMsg, error.toUtf8().constData());
        }
        const QXLipAnimation animation =
            QXVisemeFrameBuilder::build("ani", parse(visemeList), frameRate, frameSet());
        QCOMPARE(describe(animation), frames);
        QCOMPARE(animation.isEmpty(), frames.isEmpty());
        // The period is kept unrounded: 50 ms for a rate of 20, 40 ms for 25.
        QCOMPARE(animation.framePeriodMs(), 1000.0 / frameRate);
    }

    void framesOfAnEntryLastItsDuration()
    {
        // Whatever k is, an entry whose images all exist lasts its duration.
        for (int ms = 1; ms <= 700; ms += 7) {
            // Both places of %1 are filled with the same number, so the two entries together last
            // twice ms. For 99 ms the shared entry gives two frames of 49.5 ms and the single one
            // a frame of 99 ms, 198 ms in all. Only A and B are used, because a missing image
            // would take its time with it.
            const QByteArray list = QString(R"([["A B",%1],["B",%1]])").arg(ms).toUtf8();
            const auto animation = QXVisemeFrameBuilder::build("ani", parse(list), 20, frameSet());
            QVERIFY2(qAbs(animation.durationMs() - 2 * ms) < 1e-6, list.constData());
        }
    }

    void frameDueAtAPosition_data()
    {
        QTest::addColumn<double>("positionMs");
        QTest::addColumn<QString>("frameId");
        // A_1 0-40, A_2 40-90, B_2 90-140, C_1 140-190, C_3 190-240, then again.
        QTest::newRow("start") << 0.0 << "A_1";
        QTest::newRow("within the first") << 39.9 << "A_1";
        // A frame owns its first instant and not its last: 39.9 is still A_1, 40.0 is already A_2.
        QTest::newRow("second begins") << 40.0 << "A_2";
        QTest::newRow("third") << 90.0 << "B_2";
        QTest::newRow("fourth") << 189.99 << "C_1";
        QTest::newRow("last") << 239.0 << "C_3";
        QTest::newRow("loops at its end") << 240.0 << "A_1";
        // 285 - 240 = 45, which falls into A_2 of the second run.
        QTest::newRow("second run") << 285.0 << "A_2";
        // A thousand full runs and 200 ms more, so the position is found by the remainder, within
        // C_3.
        QTest::newRow("far later") << 240.0 * 1000 + 200 << "C_3";
        // Before the start no frame is due: the index is negative and the test turns it into an
        // empty id.
        QTest::newRow("before the start") << -1.0 << "";
    }

    void frameDueAtAPosition()
    {
        QFETCH(double, positionMs);
        QFETCH(QString, frameId);
        // The 150 ms of C are planned as three frames of 50 ms, but C has no image 5. That frame
        // is dropped together with its time, which makes the total 40 + 100 + 100 = 240 and not
        // 290.
        QTest::ignoreMessage(QtCriticalMsg, "##frameId:C_5 is invalid for ani");
        const auto animation = QXVisemeFrameBuilder::build(
            "ani", parse(R"([["A",40],["A B",100],["C",150]])"), 20, frameSet());
        QCOMPARE(animation.durationMs(), 240.0);
        const int index = animation.frameIndexAt(positionMs);
        // The index is checked before it is used, since at() must not be given a negative one.
        QCOMPARE(index < 0 ? QString() : animation.frames().at(index).frameId, frameId);
    }

    void packagedMouthHasEveryViseme()
    {
        const QXVisemeFrameSet packaged = QXVisemeFrameSet::fromFolder(":/Koutou/assets/viseme");
        QCOMPARE(packaged.visemeCount(), 22);
        // Together with the count of 22 this shows that the ids are exactly 0 to 21, without gaps.
        for (int id = 0; id <= 21; ++id) {
            QCOMPARE(packaged.imageCount(QString::number(id)), 5);
        }
        // The folder was given as a ":/" resource path, while the image comes back as a "qrc:/"
        // URL.
        QCOMPARE(packaged.imageUrl("3_5"), QUrl("qrc:/Koutou/assets/viseme/3_5.png"));
    }
};

QTEST_GUILESS_MAIN(TestVisemeFrames)
#include "tst_visemeframes.moc"
