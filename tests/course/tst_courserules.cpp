/*
 * Table tests of pure text and number rules, with no server and no window. In most pairs the
 * "_data" slot fills a table, and QtTest then runs the slot of the same name once for each row,
 * which fetches its columns by name and compares the result. CourseText, CourseTask, CourseSceneId
 * and ReadAfterItem are called through static functions, so those rows share no state. The grading
 * tests instead drive a TransItem in the order it needs: setContent, then releaseOption presses,
 * then the choice and the graded answer.
 */
#include "ChoiceItem.h"
#include "CourseSceneId.h"
#include "CourseTask.h"
#include "CourseText.h"
#include "ReadAfterItem.h"
#include "TransItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The text and number rules of the course screens and the level test items.
class TestCourseRules : public QObject
{
    Q_OBJECT

private slots:
    // The column names and types here must match the QFETCH calls in courseNumber(), or the run
    // stops with a fatal error when it fetches them.
    void courseNumber_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("number");
        QTest::newRow("one run") << "Lesson 2"
                                 << "2";
        // Digits that touch form one number and the numbers are joined with a comma and a space,
        // so 12 stays whole and does not become "1, 2".
        QTest::newRow("two runs") << "Unit 3 part 12"
                                  << "3, 12";
        QTest::newRow("no digits") << "Welcome"
                                   << "";
        QTest::newRow("digits at both ends") << "7up 10"
                                             << "7, 10";
        // The digit here is U+FF12, which QChar::isDigit() accepts, so the rule has to compare
        // with '0' to '9' itself.
        QTest::newRow("full-width digits are not ASCII") << "第２课"
                                                         << "";
    }
    void courseNumber()
    {
        QFETCH(QString, id);
        QFETCH(QString, number);
        QCOMPARE(CourseText::courseNumber(id), number);
    }

    void firstSentence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sentence");
        // A question mark does not close the sentence: the cut comes after the first full stop,
        // which keeps the question together with the statement behind it.
        QTest::newRow("question then statement")
            << "Do you like tea? We talk about drinks. Then food."
            << "Do you like tea? We talk about drinks.";
        // The closing mark belongs to the result; what follows it is dropped.
        QTest::newRow("chinese stop") << "学习打招呼。能说第一句话。"
                                      << "学习打招呼。";
        QTest::newRow("exclamation first") << "Hi! Bye."
                                           << "Hi!";
        QTest::newRow("full-width exclamation") << "你好！再见。"
                                                << "你好！";
        // The full-width question mark is passed over like the ASCII one. With no closing mark
        // anywhere, the whole text comes back.
        QTest::newRow("full-width question does not end") << "好吗？好的"
                                                          << "好吗？好的";
        QTest::newRow("no ender") << "no end here"
                                  << "no end here";
        QTest::newRow("empty") << ""
                               << "";
    }
    void firstSentence()
    {
        QFETCH(QString, text);
        QFETCH(QString, sentence);
        QCOMPARE(CourseText::firstSentence(text), sentence);
    }

    void cardState_data()
    {
        QTest::addColumn<QJsonObject>("states");
        QTest::addColumn<int>("expected"); // -1: no state at all
        // Taking QJsonValue lets one helper build rows of numbers and rows of numeric texts.
        const auto four = [](QJsonValue a, QJsonValue b, QJsonValue c, QJsonValue d) {
            return QJsonObject{{"words", a}, {"sentence", b}, {"dialogB", c}, {"dialogA", d}};
        };
        QTest::newRow("none started") << four(0, 0, 0, 0) << 0;
        QTest::newRow("all finished") << four(2, 2, 2, 2) << 2;
        // The sum 7 over 4 tasks gives 1.75. Rounding would report 2, but a card counts as
        // finished only when the mean reaches 2.
        QTest::newRow("mean 1.75") << four(2, 2, 2, 1) << 1;
        // The other edge: 1 over 4 is 0.25, which truncation would turn into 0, yet one started
        // task already makes the card started.
        QTest::newRow("mean 0.25") << four(1, 0, 0, 0) << 1;
        QTest::newRow("numeric texts") << four("2", "2", "2", "2") << 2;
        // Neither "x" nor true counts as an integer, so nothing is left to average and the result
        // is empty, not 0.
        QTest::newRow("only non-integers") << QJsonObject{{"words", "x"}, {"dialogA", true}} << -1;
        QTest::newRow("empty") << QJsonObject{} << -1;
        // An entry left out does not count in the divisor either: 2 over 1 is 2, where 2 over 2
        // would have given 1.
        QTest::newRow("non-integers left out") << QJsonObject{{"words", 2}, {"sentence", "?"}} << 2;
    }
    void cardState()
    {
        QFETCH(QJsonObject, states);
        QFETCH(int, expected);
        const std::optional<int> state = CourseTask::cardState(states);
        // Folding the empty optional into -1 keeps the column a plain int; no real state is
        // negative, so the two cannot be confused.
        QCOMPARE(state.value_or(-1), expected);
    }

    void courseSceneId_data()
    {
        QTest::addColumn<QString>("unitId");
        QTest::newRow("spaces") << "Lesson 2";
        // This unit id holds the separator itself. Splitting the finished text at each underscore
        // gives six pieces, not five, so parse() has to give the unit whatever stands between the
        // level and the last two fields.
        QTest::newRow("underscore and spaces") << "Unit_3 part 1";
        QTest::newRow("plain") << "L1";
    }
    void courseSceneId()
    {
        QFETCH(QString, unitId);
        const QString text = CourseTask::courseSceneId("PreA", unitId, "dialogA", "13800138000");
        QCOMPARE(text, "QXCourse_PreA_" + unitId + "_dialogA_13800138000");
        const std::optional<CourseSceneId> parsed = CourseSceneId::parse(text);
        // QVERIFY leaves the slot on failure, so the optional is not read below when it is empty.
        QVERIFY(parsed);
        QCOMPARE(parsed->level, QStringLiteral("PreA"));
        QCOMPARE(parsed->unitId, unitId);
        QCOMPARE(parsed->task, QStringLiteral("dialogA"));
        QCOMPARE(parsed->userId, QStringLiteral("13800138000"));
    }
    void notCourseSceneIds()
    {
        // In turn: no prefix, too few fields, one field short (the unit is missing), and five
        // fields with an empty level.
        for (const QString &text : {QStringLiteral("coffee-shop"), QStringLiteral("QXCourse_PreA"),
                                    QStringLiteral("QXCourse_PreA_words_1"),
                                    QStringLiteral("QXCourse__Lesson 1_words_1")}) {
            // There are no named rows in this loop, so the message carries the text that was
            // wrongly accepted.
            QVERIFY2(!CourseSceneId::parse(text), qPrintable(text));
        }
    }

    void splitRole_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("content");
        QTest::newRow("role and words") << "Tom: Hello there."
                                        << "Tom"
                                        << "Hello there.";
        // Without a colon the role is empty, and the content is still trimmed on both sides.
        QTest::newRow("no colon") << "  Hello there.  "
                                  << ""
                                  << "Hello there.";
        // The first colon splits; later ones stay in the content, so a time of day survives.
        QTest::newRow("two colons") << "Amy: Time: 9:30"
                                    << "Amy"
                                    << "Time: 9:30";
        QTest::newRow("full-width colon") << "Tom：你好"
                                          << ""
                                          << "Tom：你好";
    }
    void splitRole()
    {
        QFETCH(QString, line);
        QFETCH(QString, role);
        QFETCH(QString, content);
        const auto [gotRole, gotContent] = CourseTask::splitRole(line);
        QCOMPARE(gotRole, role);
        QCOMPARE(gotContent, content);
    }

    void practiceLines()
    {
        const QJsonArray words{QJsonObject{{"text", "hello"}, {"trans", "你好"}},
                               QJsonObject{{"text", "bye"}, {"trans", "再见"}}};
        // With false as the second argument each entry becomes a line and the role is present but
        // empty. The objects are compared whole, so an added "image" key would fail too.
        const QJsonArray wordLines = CourseTask::practiceLines(words, false);
        QCOMPARE(wordLines.size(), 2);
        QCOMPARE(wordLines.at(1).toObject(),
                 (QJsonObject{{"en", "bye"}, {"cn", "再见"}, {"role", ""}}));

        const QJsonArray dialog{
            QJsonObject{
                {"text", "Dialog: A new friend"}, {"trans", "对话：新朋友"}, {"imageId", ""}},
            QJsonObject{
                {"text", "Tom: Hi, Amy!"}, {"trans", "Tom: 嗨，艾米！"}, {"imageId", "p1"}}};
        // With true the first entry is dropped as the header. The speaker is taken off both the
        // English and the translation, and "imageId" becomes "image".
        const QJsonArray dialogLines = CourseTask::practiceLines(dialog, true);
        QCOMPARE(dialogLines.size(), 1);
        QCOMPARE(dialogLines.at(0).toObject(),
                 (QJsonObject{
                     {"en", "Hi, Amy!"}, {"cn", "嗨，艾米！"}, {"role", "Tom"}, {"image", "p1"}}));
        // A dialog of its header alone has no lines.
        QVERIFY(CourseTask::practiceLines(QJsonArray{dialog.at(0)}, true).isEmpty());
    }

    void readAloudFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reference");
        // The comma and the Chinese go, but the space between the two languages stays, hence the
        // trailing space in the expected text.
        QTest::newRow("greeting with translation") << "Hello, my name is Tom. 你好，我叫汤姆。"
                                                   << "Hello my name is Tom. ";
        QTest::newRow("kept marks") << "It's 5 o'clock! Ready?"
                                    << "It's 5 o'clock! Ready?";
        // Dropped marks leave no space behind: "Wi-Fi" closes up to "WiFi".
        QTest::newRow("hyphen and colon dropped") << "Wi-Fi: on"
                                                  << "WiFi on";
    }
    void readAloudFilter()
    {
        QFETCH(QString, text);
        QFETCH(QString, reference);
        QCOMPARE(ReadAfterItem::filterText(text), reference);
    }

    // What the read-aloud item shows: the English in the sentence's style,
    // its Chinese in the hint's.
    void readAloudParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("with translation")
            << "Rarely has a single invention reshaped society so profoundly. "
               "很少有一项发明如此深刻地重塑了社会。"
            << "Rarely has a single invention reshaped society so profoundly."
            << "很少有一项发明如此深刻地重塑了社会。";
        // The opening bracket has to start the Chinese part although it is no Chinese character;
        // otherwise it would be left at the end of the English.
        QTest::newRow("full-width mark first") << "Hi! （你好）"
                                               << "Hi!"
                                               << "（你好）";
        QTest::newRow("English only") << "It's 5 o'clock!"
                                      << "It's 5 o'clock!"
                                      << "";
        QTest::newRow("Chinese only") << "你好"
                                      << ""
                                      << "你好";
    }
    void readAloudParts()
    {
        QFETCH(QString, text);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // Unlike filterText(), the split trims the space between the parts and keeps all the
        // marks.
        const QPair<QString, QString> parts = ReadAfterItem::splitSentence(text);
        QCOMPARE(parts.first, english);
        QCOMPARE(parts.second, chinese);
    }

    void choiceGrading_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("result");
        const QStringList two{"A. yes", "B. no"};
        const QStringList four{"A. a", "B. b", "C. c", "D. d"};
        // Until a button is pressed the choice reads "D". With two options no button stands for D,
        // so an unanswered question scores 0 here.
        QTest::newRow("unanswered grades D") << two << "A" << QList<int>{} << "D" << 0;
        // The same default scores 100 when the right answer happens to be D.
        QTest::newRow("unanswered D is right") << four << "D" << QList<int>{} << "D" << 100;
        // Presses are indexes from 0: 1 picks B, then 2 replaces it with C.
        QTest::newRow("last choice counts") << four << "C" << QList<int>{1, 2} << "C" << 100;
        QTest::newRow("wrong choice") << four << "A" << QList<int>{1} << "B" << 0;
        // Index 3 would be D, but there are two options, so the press is dropped and the earlier A
        // stands.
        QTest::newRow("hidden button ignored") << two << "A" << QList<int>{0, 3} << "A" << 100;
    }
    void choiceGrading()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, answer);
        QFETCH(QList<int>, presses);
        QFETCH(QString, choice);
        QFETCH(int, result);
        TransItem item;
        item.setContent(QJsonObject{{"type", 1},
                                    {"question", "?"},
                                    {"options", QJsonArray::fromStringList(options)},
                                    {"answer", answer}});
        QCOMPARE(item.options(), options);
        for (int press : presses) {
            item.releaseOption(press);
        }
        QCOMPARE(item.choice(), choice);
        QCOMPARE(item.getAnswerItem().value("result").toInt(), result);
    }

    void choiceStartsAfreshOnEachItem()
    {
        TransItem item;
        const QJsonObject question{{"options", QJsonArray{"A. a", "B. b", "C. c"}},
                                   {"answer", "C"}};
        item.setContent(question);
        item.releaseOption(2);
        QCOMPARE(item.highlighted(), 2);
        // The same content is loaded again on purpose. Had the press on C outlived setContent(),
        // the result would be 100; the reset to D gives 0.
        item.setContent(question);
        QCOMPARE(item.choice(), QStringLiteral("D"));
        QCOMPARE(item.highlighted(), -1);
        QCOMPARE(item.getAnswerItem().value("result").toInt(), 0);
    }
};

// QTEST_MAIN writes main(). The class is declared in a .cpp file, so its moc output has to be
// included below it.
QTEST_MAIN(TestCourseRules)
#include "tst_courserules.moc"
