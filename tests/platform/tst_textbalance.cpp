#include "AppLook.h"
#include "TextBalance.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>
#include <QTextLayout>

// Balanced line breaks: a text that wraps keeps its number of lines at the
// balanced width, and its last line holds more than a lone word whenever
// the lines can share the words.
class TestTextBalance : public QObject
{
    Q_OBJECT

    QFont m_font;

    // The lines of `text` at `width`, as a wrapping Text breaks them.
    QStringList lines(const QString &text, double width) const
    {
        QTextLayout layout(text, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList result;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            result.append(text.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        return result;
    }

private slots:
    void initTestCase()
    {
        AppLook::apply();
        m_font = QGuiApplication::font();
        m_font.setPixelSize(60);
        m_font.setBold(true);
    }

    void theLastLineIsNotALoneWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("read-after sentence") << "I am fine, thank you. And you?";
        QTest::newRow("teacher line") << "For here or to go? We also have fresh muffins today.";
        QTest::newRow("three lines") << "Could I please have a large latte with oat milk and an "
                                        "extra shot of espresso, and a bagel?";
    }

    void theLastLineIsNotALoneWord()
    {
        QFETCH(QString, text);
        // The width at which the text's last word is left alone on its line.
        double orphanWidth = 0;
        for (double w = 1200; w > 300; w -= 4) {
            const QStringList at = lines(text, w);
            if (at.size() >= 2 && !at.last().contains(QLatin1Char(' '))) {
                orphanWidth = w;
                break;
            }
        }
        QVERIFY2(orphanWidth > 0, "no width leaves a word alone");
        const QStringList before = lines(text, orphanWidth);

        const double balanced = TextBalance::width(text, m_font, orphanWidth);
        QVERIFY(balanced <= orphanWidth);
        const QStringList after = lines(text, balanced);
        QCOMPARE(after.size(), before.size());
        QVERIFY2(after.last().contains(QLatin1Char(' ')), qPrintable(after.join(" | ")));
        QCOMPARE(TextBalance::lineCount(text, m_font, balanced), before.size());
    }

    void aShortTextKeepsItsWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one line") << "Hi.";
        QTest::newRow("empty") << "";
    }

    void aShortTextKeepsItsWidth()
    {
        QFETCH(QString, text);
        QCOMPARE(TextBalance::width(text, m_font, 900), 900.0);
    }

    // A word longer than the line is broken inside, as the view does: the
    // balanced width still holds it in as many lines.
    void aWordLongerThanTheLine()
    {
        const QString text = QStringLiteral("Supercalifragilisticexpialidocious indeed");
        const double max = QFontMetricsF(m_font).horizontalAdvance(QStringLiteral("Supercali"));
        const int count = TextBalance::lineCount(text, m_font, max);
        QVERIFY(count >= 3);
        QCOMPARE(TextBalance::lineCount(text, m_font, TextBalance::width(text, m_font, max)),
                 count);
    }
};

QTEST_MAIN(TestTextBalance)
#include "tst_textbalance.moc"
