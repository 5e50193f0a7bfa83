/*
 * Feeds label markup to RichTextMarkup::toStyledText() and compares the styled text it returns,
 * letter by letter. A tag is translated when its value is valid and its closing tag matches;
 * otherwise it stays in the text as typed. A second table checks how a pixel size relative to the
 * label becomes one of the font sizes 1 to 7.
 */
#include "RichTextMarkup.h"

#include <QTest>

// The label markup as styled text: tags, nesting, escaping and input that
// must not break a label.
class TestRichText : public QObject
{
    Q_OBJECT

private slots:
    void toStyledText_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("styled");

        QTest::newRow("plain") << "Good morning"
                               << "Good morning";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("colour") << "[color=#00ac73]Good[/color] morning"
                                << R"(<font color="#00ac73">Good</font> morning)";
        // Three, six and eight hex digits are accepted. With eight, the first two are the alpha
        // value, in Qt's order.
        QTest::newRow("short and alpha colours")
            << "[color=#abc]a[/color][color=#80FF0000]b[/color]"
            << R"(<font color="#abc">a</font><font color="#80FF0000">b</font>)";
        QTest::newRow("strike") << "[s]old[/s] new"
                                << "<s>old</s> new";
        QTest::newRow("count over total")
            << "[color=#00ff00]3[/color][color=#CDCDCD]/10[/color]"
            << R"(<font color="#00ff00">3</font><font color="#CDCDCD">/10</font>)";
        QTest::newRow("nested") << "[color=#ff0000][s]x[/s] y[/color]"
                                << R"(<font color="#ff0000"><s>x</s> y</font>)";
        QTest::newRow("role and line")
            << "[color=#01D28C]Tom[/color]:Hi <there> & \"you\""
            << R"(<font color="#01D28C">Tom</font>:Hi &lt;there&gt; &amp; &quot;you&quot;)";
        QTest::newRow("learner's html stays text") << "<b>bold</b>"
                                                   << "&lt;b&gt;bold&lt;/b&gt;";
        // Typed entities are escaped once more, so the label shows the five characters and not a
        // lone ampersand.
        QTest::newRow("entity stays text") << "&amp;"
                                           << "&amp;amp;";
        QTest::newRow("unknown tag") << "[b]x[/b]"
                                     << "[b]x[/b]";
        QTest::newRow("named colour") << "[color=red]x[/color]"
                                      << "[color=red]x[/color]";
        // When an opening tag is refused, its closing tag stays as text too.
        QTest::newRow("five hex digits") << "[color=#12345]x[/color]"
                                         << "[color=#12345]x[/color]";
        QTest::newRow("unclosed") << "[color=#00ff00]x"
                                  << "[color=#00ff00]x";
        QTest::newRow("stray close") << "x[/s]"
                                     << "x[/s]";
        QTest::newRow("close before open") << "[/color]x[color=#000000]"
                                           << "[/color]x[color=#000000]";
        // When [/s] comes, the innermost open tag is the colour, so it closes nothing and stays
        // text. [/color] then finds its partner, and [s] is left without one.
        QTest::newRow("crossed pairs") << "[s][color=#111111]x[/s][/color]"
                                       << R"([s]<font color="#111111">x[/s]</font>)";
        // The closing tag belongs to the nearest opening one, so the outer [s] is the one left as
        // text.
        QTest::newRow("one of two closed") << "[s][s]x[/s]"
                                           << "[s]<s>x</s>";
        QTest::newRow("brackets in text") << "a[1] b["
                                          << "a[1] b[";
        QTest::newRow("line break") << "one\ntwo"
                                    << "one<br>two";
        // The first space stays an ordinary one, where the line may still wrap; the two after it
        // become fixed spaces that are not collapsed.
        QTest::newRow("runs of spaces kept") << "a   b"
                                             << "a &nbsp;&nbsp;b";
        // 115 over the label size of 48 is about 2.4 times, which gives the largest size, 7.
        QTest::newRow("big number") << "[font_size=115]87[/font_size]分"
                                    << R"(<font size="7">87</font>分)";
        QTest::newRow("size not a number") << "[font_size=big]x[/font_size]"
                                           << "[font_size=big]x[/font_size]";
    }

    void toStyledText()
    {
        QFETCH(QString, markup);
        QFETCH(QString, styled);
        // The label size of 48 matters just to the rows with font_size.
        QCOMPARE(RichTextMarkup::toStyledText(markup, 48), styled);
    }

    void relativeFontSize_data()
    {
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("label");
        QTest::addColumn<int>("size");
        // Size 3 is the label's own size, a ratio of 1; twice the label gives 6.
        QTest::newRow("same as label") << 40.0 << 40.0 << 3;
        QTest::newRow("twice") << 80.0 << 40.0 << 6;
        // A ratio of 12.5 is held to 7, and one of 0.025 in the next row to 1.
        QTest::newRow("beyond the largest") << 500.0 << 40.0 << 7;
        QTest::newRow("smaller than the smallest") << 1.0 << 40.0 << 1;
        // 58 over 40 is 1.45, which is 0.05 from 1.5 but 0.25 from 1.2, so the size is 5.
        QTest::newRow("between 1.2 and 1.5, nearer 1.5") << 58.0 << 40.0 << 5;
        // A label size of zero gives no ratio to work with, and the text keeps the normal size 3.
        QTest::newRow("no label size") << 40.0 << 0.0 << 3;
    }

    void relativeFontSize()
    {
        QFETCH(double, pixels);
        QFETCH(double, label);
        QFETCH(int, size);
        QCOMPARE(RichTextMarkup::relativeFontSize(pixels, label), size);
    }
};

// The conversion works on strings and numbers, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestRichText)
#include "tst_richtext.moc"
