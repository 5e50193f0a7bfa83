/*
 * Follows the judgement of single words from the JSON reply to the screen. WordTips reads the list
 * against the colour-marked sentence, UserItem holds the result and reports taps, PracticeReport
 * stores it with the scores, and WordTipPanel opens on a word that has a tip. The early tests work
 * on these objects directly; the later ones load the QML views and check clicks and rendered
 * pixels. One sentence of four marked words serves most of them, and QML warnings gathered during
 * a test fail it at the end.
 */
#include "EvaluationResult.h"
#include "PracticeAttempt.h"
#include "PracticeReport.h"
#include "UserItem.h"
#include "ViewRenderer.h"
#include "WordTipPanel.h"
#include "WordTips.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

// Pulls the static QML plugin into this program; the views loaded from qrc:/Koutou below come with
// that module.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// Four coloured words and a dash outside the markup: the reader must find four words, while the
// bubble shows five pieces. The colours agree with the scores in goodWords(): 92 green, 30 red, 60
// yellow, 20 red.
const QString Marked = QStringLiteral(
    "[color=#00ac73]I[/color] [color=#ff4d4f]think[/color] [color=#faad14]so,[/color] — "
    "[color=#ff4d4f]Bill![/color]");

// All four keys are written even when issue and tip are left out. They are then empty texts, which
// the reader accepts as "none", whereas an absent key makes it refuse the list.
QJsonObject word(const QString &text, double score, const QString &issue = {},
                 const QString &tip = {})
{
    return {{"word", text}, {"score", score}, {"issue", issue}, {"tip", tip}};
}

// "I think so, — Bill!" with "think" said as "sink", "so" fair without a
// tip and "Bill" poor without a class found.
QJsonArray goodWords()
{
    // Punctuation stays on the words, "so," and "Bill!", because the entries have to match the
    // words of the marked sentence.
    return {word("I", 92), word("think", 30, "th", QStringLiteral("舌尖轻放在上下齿之间，送气")),
            word("so,", 60), word("Bill!", 20)};
}

QJsonValue parsed(const QString &json)
{
    // Text that does not parse becomes an empty array, and an empty list is refused too. A row
    // built with this must therefore be valid JSON, or it passes for another reason than its name
    // says.
    return QJsonDocument::fromJson(json.toUtf8()).array();
}

} // namespace

// The per-word judgement of an evaluation reply: read only when well formed
// and matching the marked sentence, shown word by word with red and yellow
// words that carry a tip tappable, and the tip panel that opens on them.
class TestWordTips : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    // Filled by the engine's warnings signal and emptied by cleanup(), so each test answers for
    // its own warnings.
    QList<QQmlError> m_warnings;

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        connect(&m_engine, &QQmlEngine::warnings, this,
                [this](const QList<QQmlError> &w) { m_warnings += w; });
    }

    void cleanup()
    {
        // Copied out before the list is cleared: a failing QVERIFY2 returns at once, and warnings
        // left in the list would fail the next test as well.
        const QString first = m_warnings.isEmpty() ? QString() : m_warnings.constFirst().toString();
        m_warnings.clear();
        QVERIFY2(first.isEmpty(), qPrintable(first));
    }

    void wellFormedWordsAreRead()
    {
        const auto words = WordTips::wordsFromJson(goodWords(), Marked);
        QVERIFY(words.has_value());
        // The dash carries no colour and takes no entry, so four entries fit the sentence.
        QCOMPARE(words->size(), 4);
        QCOMPARE(words->at(1).word, QStringLiteral("think"));
        QCOMPARE(words->at(1).issue, QStringLiteral("th"));
        // A tip is what counts here, not the colour: the next two words are yellow and red and
        // still have none.
        QVERIFY(words->at(1).hasTip());
        QVERIFY(!words->at(2).hasTip()); // yellow, but no tip
        QVERIFY(!words->at(3).hasTip()); // red, no class found

        // Read with the rest of the reply; a reply without them has none.
        QJsonObject reply{{"total", 50},
                          {"pron", 50},
                          {"flu", 50},
                          {"text", "i sink so bill"},
                          {"displayText", Marked}};
        // Missing words do not spoil the reply; it is read with an empty list.
        QVERIFY(EvaluationResult::fromJson(reply)->words.isEmpty());
        reply.insert("words", goodWords());
        QCOMPARE(EvaluationResult::fromJson(reply)->words.size(), 4);
        QCOMPARE(EvaluationResult::fromJson(reply)->displayText, Marked);
    }

    void malformedWordsAreIgnored_data()
    {
        QTest::addColumn<QJsonValue>("words");
        QTest::addColumn<QString>("displayText");

        QTest::newRow("not a list") << QJsonValue(QJsonObject{{"word", "I"}}) << Marked;
        QTest::newRow("a text") << QJsonValue(QStringLiteral("I think so")) << Marked;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << Marked;
        QTest::newRow("empty list") << QJsonValue(QJsonArray{}) << Marked;
        QJsonArray fewer = goodWords();
        // Three entries are left against four marked words; the reader does not take the part that
        // fits.
        fewer.removeLast();
        QTest::newRow("one word short") << QJsonValue(fewer) << Marked;
        QJsonArray more = goodWords();
        more.append(word("extra", 10, "th", "tip"));
        QTest::newRow("one word more") << QJsonValue(more) << Marked;
        QTest::newRow("entry not an object")
            << parsed(R"(["I", "think", "so,", "Bill!"])") << Marked;
        // This row and the next ones spoil one value in the first entry and keep the other three
        // correct. The refusal thus comes from that value, and one bad entry costs the whole list.
        QTest::newRow("score as text") << parsed(R"([{"word":"I","score":"92","issue":"","tip":""},
            {"word":"think","score":30,"issue":"th","tip":"t"},{"word":"so,","score":60,"issue":"","tip":""},
            {"word":"Bill!","score":20,"issue":"","tip":""}])")
                                       << Marked;
        QTest::newRow("word as number") << parsed(R"([{"word":1,"score":92,"issue":"","tip":""},
            {"word":"think","score":30,"issue":"th","tip":"t"},{"word":"so,","score":60,"issue":"","tip":""},
            {"word":"Bill!","score":20,"issue":"","tip":""}])")
                                        << Marked;
        QTest::newRow("tip missing") << parsed(R"([{"word":"I","score":92,"issue":""},
            {"word":"think","score":30,"issue":"th","tip":"t"},{"word":"so,","score":60,"issue":"","tip":""},
            {"word":"Bill!","score":20,"issue":"","tip":""}])")
                                     << Marked;
        QTest::newRow("issue as null") << parsed(R"([{"word":"I","score":92,"issue":null,"tip":""},
            {"word":"think","score":30,"issue":"th","tip":"t"},{"word":"so,","score":60,"issue":"","tip":""},
            {"word":"Bill!","score":20,"issue":"","tip":""}])")
                                       << Marked;
        QJsonArray swapped = goodWords();
        // Taking "I" out and putting it back at 1 gives "think", "I", "so,", "Bill!". The count is
        // still four, so just comparing the texts can tell that the order is wrong.
        const QJsonValue first = swapped.takeAt(0);
        swapped.insert(1, first);
        QTest::newRow("words out of order") << QJsonValue(swapped) << Marked;
        // One coloured stretch holds two words, so the two entries cannot be paired with marked
        // words one to one.
        QTest::newRow("markup across words")
            << QJsonValue(QJsonArray{word("I", 90), word("think", 30, "th", "t")})
            << QStringLiteral("[color=#ff4d4f]I think[/color]");
        // The words themselves agree, but there are no colour marks to pair them with.
        QTest::newRow("plain sentence")
            << QJsonValue(QJsonArray{word("I", 90), word("think", 30, "th", "t")})
            << QStringLiteral("I think");
    }

    void malformedWordsAreIgnored()
    {
        QFETCH(QJsonValue, words);
        QFETCH(QString, displayText);
        // No value at all, as distinct from an empty list; EvaluationResult turns that into an
        // empty list below.
        QVERIFY(!WordTips::wordsFromJson(words, displayText).has_value());

        // The rest of the reply is read as ever and the sentence shows as marked.
        const QJsonObject reply{{"total", 50},
                                {"pron", 40},
                                {"flu", 60},
                                {"text", "i think"},
                                {"displayText", displayText},
                                {"words", words}};
        const auto result = EvaluationResult::fromJson(reply);
        QVERIFY(result.has_value());
        // Differs from total and flu in the reply, so a mix-up of the three scores would show.
        QCOMPARE(result->pron, 40.0);
        QVERIFY(result->words.isEmpty());
        UserItem item;
        item.updateContent({{"displayText", displayText}});
        item.setWords(result->words);
        // No pieces is the state in which the bubble falls back to its single label.
        QVERIFY(item.pieces().isEmpty());
    }

    void onlyRedAndYellowWordsWithATipAreTappable()
    {
        // Dereferenced without a check, which relies on goodWords() fitting Marked;
        // wellFormedWordsAreRead covers that.
        QList<EvaluatedWord> words = *WordTips::wordsFromJson(goodWords(), Marked);
        // Scored 92, so this shows that a tip alone is not enough to make a word tappable.
        words[0].tip = QStringLiteral("提示"); // green with a tip: nothing to fix
        const QVariantList pieces = WordTips::pieceList(Marked, words, 46);
        QCOMPARE(pieces.size(), 5); // the dash is a piece of its own
        QList<bool> tappable;
        QList<int> index;
        for (const QVariant &piece : pieces) {
            tappable.append(piece.toMap().value("tappable").toBool());
            index.append(piece.toMap().value("index").toInt());
        }
        QCOMPARE(tappable, (QList<bool>{false, true, false, false, false}));
        // The index is the place in the word list, not among the pieces. The dash has -1, so
        // "Bill!" is the fifth piece (4) but word 3.
        QCOMPARE(index, (QList<int>{0, 1, 2, -1, 3}));
        QVERIFY(pieces.at(1).toMap().value("styled").toString().contains("#ff4d4f"));

        UserItem item;
        item.updateContent({{"voiceId", "S1#1#1"}, {"displayText", Marked}});
        item.setWords(words);
        QSignalSpy tapped(&item, &UserItem::word_tapped);
        // Every number from -1 to 4 except 1, and one far outside. Numbers out of range must be
        // ignored quietly, just like words that take no tap.
        for (int i : {-1, 0, 2, 3, 4, 99}) {
            item.tapWord(i);
        }
        QCOMPARE(tapped.size(), 0);
        item.tapWord(1);
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.first().at(0).value<EvaluatedWord>().word, QStringLiteral("think"));
        // The voice id given to updateContent travels with the word, so a receiver can tell which
        // recording the tap belongs to.
        QCOMPARE(tapped.first().at(1).toString(), QStringLiteral("S1#1#1"));
    }

    // The report (shown and submitted) carries each attempt's words beside
    // the scores; an attempt without words keeps the four keys of before,
    // and no attempt gives no report.
    void reportRowsCarryTheWords()
    {
        const QList<EvaluatedWord> words = *WordTips::wordsFromJson(goodWords(), Marked);
        // The second attempt leaves its words out and so has an empty list.
        const QList<PracticeAttempt> attempts{
            {"v1", Marked, 60, 40, QString(), words},
            {"v2", "[color=#00ac73]Hi[/color]", 90, 90, QString()}};
        const QJsonObject scores = PracticeReport::build(attempts);
        // The scores are built without words; they enter in the separate withWords step, which
        // takes the same attempts again so that rows and attempts can be paired by position.
        for (const QJsonValue &row : scores.value("sentInfo").toArray()) {
            QVERIFY(!row.toObject().contains("words"));
        }
        const QJsonObject report = PracticeReport::withWords(scores, attempts);
        QCOMPARE(report.value("totalScore"), scores.value("totalScore"));
        const QJsonArray rows = report.value("sentInfo").toArray();
        // Equal key lists mean that the second row gets no "words" key at all, not one with an
        // empty list.
        QCOMPARE(rows.at(1).toObject().keys(), scores.value("sentInfo")[1].toObject().keys());
        // Read back as a report row reads it: the same words.
        const auto back = WordTips::wordsFromJson(rows.at(0).toObject().value("words"), Marked);
        QVERIFY(back.has_value());
        QCOMPARE(back->size(), words.size());
        QCOMPARE(back->at(1).tip, words.at(1).tip);
        QCOMPARE(back->at(1).score, words.at(1).score);

        QVERIFY(PracticeReport::withWords(PracticeReport::build({}), {}).isEmpty());
    }

    void targetVisemes_data()
    {
        // The issue class alone does not settle the target. "l_n" gives 14 for "light" but 19 for
        // "night", so the word's spelling decides which sound of the pair was meant.
        QTest::addColumn<QString>("issue");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("viseme");
        QTest::newRow("th") << "th"
                            << "think"
                            << "17";
        QTest::newRow("v said as w") << "v_w"
                                     << "very"
                                     << "18";
        // The mirror of the row above: the same two letters in the other order lead to the sound
        // that should have been said, not to the one that was heard.
        QTest::newRow("w said as v") << "w_v"
                                     << "wine"
                                     << "7";
        QTest::newRow("l of light") << "l_n"
                                    << "light"
                                    << "14";
        QTest::newRow("n of night") << "l_n"
                                    << "night"
                                    << "19";
        // Capital letter and comma are as the sentence has them; neither may hide the "r".
        QTest::newRow("r of right") << "l_r"
                                    << "Right,"
                                    << "13";
        // Here the "l" is inside the word, so looking at the first letter would not be enough.
        QTest::newRow("l of glass") << "l_r"
                                    << "glass"
                                    << "14";
        // The full stop follows the final "d" and must not be taken for the last letter.
        QTest::newRow("final d dropped") << "final_dropped"
                                         << "good."
                                         << "19";
        QTest::newRow("vowel after k") << "vowel_added"
                                       << "book"
                                       << "20";
        QTest::newRow("sheep and ship") << "long_short_i"
                                        << "sheep"
                                        << "6";
        QTest::newRow("bad and bed") << "ae_e"
                                     << "bad"
                                     << "1";
        QTest::newRow("cluster of speak") << "cluster_broken"
                                          << "speak"
                                          << "15";
        // A class that is not known gives an empty text rather than a guess from the word, and so
        // does an empty class.
        QTest::newRow("unknown class") << "tones"
                                       << "think"
                                       << "";
        QTest::newRow("no class") << ""
                                  << "think"
                                  << "";
    }

    void targetVisemes()
    {
        QFETCH(QString, issue);
        QFETCH(QString, word);
        QFETCH(QString, viseme);
        QCOMPARE(WordTips::targetViseme(issue, word), viseme);
    }

    void panelOpensOnlyOnAWordWithATip()
    {
        WordTipPanel panel;
        // The spies are connected before the first open(), so that signals sent while opening are
        // counted too.
        QSignalSpy visemes(&panel, &WordTipPanel::viseme_changed);
        QSignalSpy teacher(&panel, &WordTipPanel::teacher_word_requested);
        QSignalSpy mine(&panel, &WordTipPanel::recording_requested);

        // Neither class nor tip: the panel stays shut although a recording is said to exist, and
        // hearTeacher() has no word to ask for.
        panel.open({QStringLiteral("Bill"), 20, {}, {}}, QStringLiteral("v1"), true);
        panel.hearTeacher();
        QVERIFY(!panel.isOpen());
        // Sizes cannot be negative, so a sum of 0 means that both spies are empty.
        QCOMPARE(visemes.size() + teacher.size(), 0);

        panel.open({QStringLiteral("think"), 30, QStringLiteral("th"), QStringLiteral("舌尖")},
                   QStringLiteral("v1"), false);
        QVERIFY(panel.isOpen());
        QCOMPARE(panel.word(), QStringLiteral("think"));
        // takeFirst() removes the signal, so each later check reads the next one. Over the whole
        // test the order is 17, 18 and then an empty text.
        QCOMPARE(visemes.takeFirst().at(0).toString(), QStringLiteral("17"));
        panel.hearTeacher();
        QCOMPARE(teacher.size(), 1);
        QCOMPARE(teacher.first().at(0).toString(), QStringLiteral("think"));
        // Only the upper bound is fixed here; the exact value may change without touching this
        // test.
        QVERIFY(teacher.first().at(1).toDouble() < 1.0);
        // The false given to open() is what keeps this silent.
        panel.hearMine(); // nothing recorded under v1
        QCOMPARE(mine.size(), 0);

        // Opened over the first word without a close() between. Word, voice id and recording flag
        // must all be replaced, which the next checks show with 18 and "v2".
        panel.open({QStringLiteral("very"), 50, QStringLiteral("v_w"), QStringLiteral("上齿")},
                   QStringLiteral("v2"), true);
        QCOMPARE(visemes.takeFirst().at(0).toString(), QStringLiteral("18"));
        panel.hearMine();
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine.first().at(0).toString(), QStringLiteral("v2"));

        panel.close();
        QVERIFY(!panel.isOpen());
        // Closing sends an empty viseme, so a listener does not stay on the last mouth shape.
        QCOMPARE(visemes.takeFirst().at(0).toString(), QString());
        panel.hearTeacher();
        // Still the one request from the first word: a closed panel no longer asks for anything.
        QCOMPARE(teacher.size(), 1);
    }

    // A tap on the underlined word of the bubble reaches its controller; the
    // other words take no tap, and a bubble without words is one label.
    void bubbleWordsTakeTaps()
    {
        // Declared before the view that points to it, so it is destroyed after it.
        UserItem item;
        item.updateContent(
            {{"voiceId", "S1#1#1"}, {"displayText", Marked}, {"fluScore", 60}, {"pronScore", 40}});
        item.setWords(*WordTips::wordsFromJson(goodWords(), Marked));
        QSignalSpy tapped(&item, &UserItem::word_tapped);

        QQmlComponent component(&m_engine,
                                QUrl(QStringLiteral("qrc:/Koutou/practice/UserItemView.qml")));
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        // The controller is handed over as the view is created, so bindings have it from their
        // first evaluation.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(&item)}}));
        auto *view = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(view, qPrintable(component.errorString()));
        QQuickWindow window;
        // Taller than the view by 40, so the clicks below land inside the window.
        window.resize(1200, int(view->height()) + 40);
        // This sets the visual parent only; the unique_ptr above still owns the view.
        view->setParentItem(window.contentItem());
        window.show();
        // The pieces have to be laid out in a shown window before their positions can be used for
        // clicks.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<QQuickItem *> words;
        // A std::function because it calls itself. Word pieces are recognised by their modelData
        // property, which the view's repeated items carry, and hidden ones are left out.
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
            if (at->property("modelData").isValid() && at->isVisible()) {
                words.append(at);
            }
            for (QQuickItem *child : at->childItems()) {
                collect(child);
            }
        };
        auto shownWords = [&] {
            // QTRY_COMPARE calls this again until the count fits; without the clearing, the pieces
            // of every try would add up.
            words.clear();
            collect(view);
            return words.size();
        };
        QTRY_COMPARE(shownWords(), 5);
        // The order of child items is not taken for granted. Sorted by x the places are 0 "I", 1
        // "think", 2 "so,", 3 the dash and 4 "Bill!", which works as long as the sentence stays on
        // one line.
        std::sort(words.begin(), words.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        auto tap = [&](QQuickItem *word) {
            // The click needs window coordinates, while a piece knows its position only within its
            // parent.
            const QPointF centre = word->mapToScene(QPointF(word->width() / 2, word->height() / 2));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        };
        tap(words.at(0)); // "I", green
        tap(words.at(2)); // "so,", yellow without a tip
        tap(words.at(4)); // "Bill!", red without a tip
        QCOMPARE(tapped.size(), 0);
        // The underline is what shows a learner that a word can be tapped, so it must agree with
        // what the clicks do: "think" has it, and "Bill!", red but without a tip, has not.
        QVERIFY(words.at(1)->property("font").value<QFont>().underline());
        QVERIFY(!words.at(4)->property("font").value<QFont>().underline());
        tap(words.at(1));
        QTRY_COMPARE(tapped.size(), 1);
        QCOMPARE(tapped.first().at(0).value<EvaluatedWord>().word, QStringLiteral("think"));

        // Without words: the one label of before, no word pieces.
        item.setWords({});
        // The pieces may go a little later than the call, hence the retry.
        QTRY_COMPARE(shownWords(), 0);
    }

    void panelView()
    {
        WordTipPanel panel;
        const QString view = QStringLiteral("qrc:/Koutou/practice/WordTipPanelView.qml");
        // Looks at every second pixel in both directions, about a quarter of them: a solid dark
        // block of 100 by 100 counts as 2500. Grey below 90 picks out dark text and leaves
        // coloured and light areas mostly aside.
        auto darkPixels = [](const QImage &image) {
            int dark = 0;
            for (int y = 0; y < image.height(); y += 2) {
                for (int x = 0; x < image.width(); x += 2) {
                    dark += qGray(image.pixel(x, y)) < 90 ? 1 : 0;
                }
            }
            return dark;
        };
        const QImage closed = renderView(m_engine, view, &panel, QSize(1200, 1300),
                                         ViewSettle::FirstFrame, "wordtip_closed");
        QVERIFY(!closed.isNull());
        // Exactly none: a closed panel may leave no text behind.
        QCOMPARE(darkPixels(closed), 0);

        panel.open({QStringLiteral("think"), 30, QStringLiteral("th"),
                    QStringLiteral("舌尖轻放在上下齿之间，送气发音，不要发成 s、z、d 或 f")},
                   QStringLiteral("v1"), true);
        const QImage open = renderView(m_engine, view, &panel, QSize(1200, 1300),
                                       ViewSettle::FirstFrame, "wordtip_open");
        QVERIFY(!open.isNull());
        // The card sits at the bottom: its text there, nothing in the top half.
        QVERIFY(darkPixels(open.copy(0, 650, 1200, 650)) > 200);
        // The rows from 600 to 649 belong to neither check, which leaves some room for the card's
        // height.
        QCOMPARE(darkPixels(open.copy(0, 0, 1200, 600)), 0);

        // Without a recording, one button fewer.
        panel.open({QStringLiteral("think"), 30, QStringLiteral("th"), QStringLiteral("舌尖")},
                   QStringLiteral("v1"), false);
        // The same word and class as before, but with false for the recording.
        const QImage single = renderView(m_engine, view, &panel, QSize(1200, 1300),
                                         ViewSettle::FirstFrame, "wordtip_norecording");
        QVERIFY(darkPixels(single) < darkPixels(open));
    }

    // The tapped word's letters in the colours of their sounds, left to
    // right as the word spells them: "th" red, "in" green, "k" yellow.
    void panelColoursTheLettersBySound()
    {
        WordTipPanel panel;
        const QString view = QStringLiteral("qrc:/Koutou/practice/WordTipPanelView.qml");
        // The sounds spell the word when joined, "th" + "i" + "n" + "k", which is the condition
        // for keeping them. Their scores 20, 90, 95 and 55 are meant to give red, green, green and
        // yellow.
        const auto words = WordTips::wordsFromJson(
            QJsonArray{
                QJsonObject{{"word", "think"},
                            {"score", 30},
                            {"issue", "th"},
                            {"tip", QStringLiteral("舌尖轻放在上下齿之间")},
                            {"sounds", QJsonArray{QJsonObject{{"letters", "th"}, {"score", 20}},
                                                  QJsonObject{{"letters", "i"}, {"score", 90}},
                                                  QJsonObject{{"letters", "n"}, {"score", 95}},
                                                  QJsonObject{{"letters", "k"}, {"score", 55}}}}}},
            QStringLiteral("[color=#ff4d4f]think[/color]"));
        QVERIFY(words.has_value());
        QCOMPARE(words->at(0).sounds.size(), 4);
        panel.open(words->at(0), QStringLiteral("v1"), true);

        // Where each colour of the word's line is, by columns.
        struct Span
        {
            // Starts beyond the image's width of 1200, with last below 0, so the first pixel found
            // sets both ends.
            int first = 100000;
            int last = -1;
            int count = 0;
        };
        // Names the column range of each colour. A colour that does not occur gets no entry, so
        // callers must ask count() before at(), which would throw.
        auto spans = [](const QImage &image) {
            std::map<QString, Span> found;
            // The word's line: the rows of the card's first text, above the buttons.
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    QString name;
                    // The ranges sit around the marking colours: #ff4d4f is 255, 77, 79 (red),
                    // #faad14 is 250, 173, 20 (yellow) and #00ac73 is 0, 172, 115 (green). Pixels
                    // blended with the background at the edge of a letter may fit none of them and
                    // are then skipped.
                    if (c.red() > 220 && c.green() < 110 && c.blue() < 110) {
                        name = QStringLiteral("red");
                    } else if (c.red() > 220 && c.green() > 150 && c.blue() < 70) {
                        name = QStringLiteral("yellow");
                    } else if (c.red() < 60 && c.green() > 140 && c.blue() > 80 && c.blue() < 150) {
                        name = QStringLiteral("green");
                    }
                    if (!name.isEmpty()) {
                        // The first access creates the entry with the starting values.
                        Span &s = found[name];
                        s.first = std::min(s.first, x);
                        s.last = std::max(s.last, x);
                        ++s.count;
                    }
                }
            }
            return found;
        };
        const QImage coloured = renderView(m_engine, view, &panel, QSize(1200, 1300),
                                           ViewSettle::FirstFrame, "wordtip_sounds");
        QVERIFY(!coloured.isNull());
        // Only the word's line: the card's top rows (the buttons below are green too).
        QQuickItem *row = nullptr;
        // A second copy of the view is made with the same panel, just to ask where its
        // "wordSounds" row lies; the rectangle is then cut out of the image already rendered.
        // Position and picture agree only while both copies are laid out alike.
        const QImage line = [&] {
            QQmlComponent component(&m_engine, QUrl(view));
            std::unique_ptr<QObject> root(component.createWithInitialProperties(
                {{"controller", QVariant::fromValue(&panel)}}));
            row = root ? root->findChild<QQuickItem *>(QStringLiteral("wordSounds")) : nullptr;
            const QRectF box = row ? row->mapRectToItem(qobject_cast<QQuickItem *>(root.get()),
                                                        QRectF(0, 0, row->width(), row->height()))
                                   : QRectF();
            return coloured.copy(box.toAlignedRect());
        }();
        // Has to come before the colours are read: without a row the rectangle is null, and copy()
        // would then return the whole image with the green buttons in it.
        QVERIFY(row);
        QVERIFY(!line.isNull());
        const auto found = spans(line);
        // The && keeps at() from being reached when the colour is missing. Thirty pixels rule out
        // stray ones; yellow asks for ten, as it has a single letter.
        QVERIFY(found.count(QStringLiteral("red")) && found.at(QStringLiteral("red")).count > 30);
        QVERIFY(found.count(QStringLiteral("green")) &&
                found.at(QStringLiteral("green")).count > 30);
        QVERIFY(found.count(QStringLiteral("yellow")) &&
                found.at(QStringLiteral("yellow")).count > 10);
        // The last red column lies left of the first green one, so "th" ends before "in" begins,
        // and the next check does the same for "in" and "k". Overlap fails as well as a wrong
        // order.
        QVERIFY(found.at(QStringLiteral("red")).last < found.at(QStringLiteral("green")).first);
        QVERIFY(found.at(QStringLiteral("green")).last < found.at(QStringLiteral("yellow")).first);

        // Without sounds (or with sounds that do not spell the word) the
        // word shows whole, in the text colour.
        const auto unspelt = WordTips::wordsFromJson(
            QJsonArray{QJsonObject{
                {"word", "think"},
                {"score", 30},
                {"issue", "th"},
                {"tip", QStringLiteral("舌尖")},
                {"sounds", QJsonArray{QJsonObject{{"letters", "th"}, {"score", 20}},
                                      QJsonObject{{"letters", "ank"}, {"score", 90}}}}}},
            QStringLiteral("[color=#ff4d4f]think[/color]"));
        QVERIFY(unspelt.has_value());
        // "th" + "ank" spells "thank", not "think". Only the sounds are dropped; the word and its
        // tip are kept, unlike a bad issue or tip, which costs the whole list.
        QVERIFY(unspelt->at(0).sounds.isEmpty());
        panel.open(unspelt->at(0), QStringLiteral("v1"), true);
        const QImage plain = renderView(m_engine, view, &panel, QSize(1200, 1300),
                                        ViewSettle::FirstFrame, "wordtip_plain");
        // The whole image can be searched this time because only red and yellow are asked for, and
        // neither may occur anywhere on the card. Green is left out on account of the buttons.
        const auto plainFound = spans(plain.copy(0, 0, 1200, 1300));
        QVERIFY(!plainFound.count(QStringLiteral("red")));
        QVERIFY(!plainFound.count(QStringLiteral("yellow")));
    }
};

// The views need a GUI application, unlike tests of plain data.
QTEST_MAIN(TestWordTips)
#include "tst_wordtips.moc"
