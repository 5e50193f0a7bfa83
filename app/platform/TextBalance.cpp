/*
 * Finds a balanced width by laying the text out repeatedly and bisecting on the number of lines.
 */
#include "TextBalance.h"

#include <QTextLayout>
#include <QTextOption>
#include <cmath>

int TextBalance::lineCount(const QString &text, const QFont &font, double width)
{
    if (text.isEmpty()) {
        return 0;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line needs its width before the next is created, as that decides where the next one
        // starts.
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

double TextBalance::width(const QString &text, const QFont &font, double maxWidth)
{
    // Written as a negation so that NaN is returned unchanged too.
    if (!(maxWidth > 0)) {
        return maxWidth;
    }
    const int lines = lineCount(text, font, maxWidth);
    if (lines < 2) {
        return maxWidth;
    }
    // Wider than this the lines stay as many; narrower they may grow.
    double low = maxWidth / lines;
    double high = maxWidth;
    // `high` always keeps the line count. Two lines at 300 search 150 to 300, which takes eight
    // halvings.
    while (high - low > 1.0) {
        const double middle = (low + high) / 2;
        if (lineCount(text, font, middle) > lines) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return std::ceil(high);
}
