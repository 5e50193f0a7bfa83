/*
 * Chooses a font size for a text and its box, then records a rectangle for each word so that a
 * press can be matched to it. updateView works in order: it stores the inputs, picks the size,
 * lays out the words and signals the view. A font must be set before updateView, since without one
 * the size stays as it was and no word boxes are made.
 */
#include "QXSmartLabel.h"

#include "QXLogging.h"

#include <QFontMetricsF>

QXSmartLabel::QXSmartLabel(QObject *parent) : QObject(parent) {}

void QXSmartLabel::setFont(const QFont &font)
{
    m_font = font;
    emit fontChanged();
}

void QXSmartLabel::updateView(const QPointF &position, const QSizeF &size, const QString &text)
{
    m_text = text;
    m_position = position;
    m_size = size;
    if (!text.isEmpty() && size.width() > 0 && size.height() > 0) {
        if (!m_font) {
            qCCritical(lcPhoto) << "##Error: No font assigned to the Label.";
        } else {
            // Starts from the last size, 22, which stays when nothing fits; the sizes are tried
            // from 25 down and the first fit wins.
            int chosen = FontSizes[std::size(FontSizes) - 1];
            for (int candidate : FontSizes) {
                QFont font = *m_font;
                font.setPixelSize(candidate);
                const QFontMetricsF metrics(font);
                // Measured as one line.
                QString line = text;
                line.replace(QLatin1Char('\n'), QLatin1Char(' '));
                if (metrics.horizontalAdvance(line) <= size.width() &&
                    metrics.height() <= size.height()) {
                    chosen = candidate;
                    break;
                }
            }
            m_fontSize = chosen;
        }
    }
    layOutWords();
    emit viewChanged();
}

void QXSmartLabel::layOutWords()
{
    m_words.clear();
    if (!m_font) {
        return;
    }
    QFont font = *m_font;
    font.setPixelSize(m_fontSize);
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height();
    const double space = metrics.horizontalAdvance(QLatin1Char(' '));
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        double x = 0;
        // Two spaces in a row yield an empty word of zero width, which still moves x on by one
        // space but cannot be hit by a press.
        const QStringList words = lines.at(i).split(QLatin1Char(' '));
        for (const QString &word : words) {
            const double width = metrics.horizontalAdvance(word);
            m_words.append(WordBox{word, QRectF(x, double(i) * lineHeight, width, lineHeight)});
            x += width + space;
        }
    }
}

void QXSmartLabel::press(const QPointF &point)
{
    for (const WordBox &box : std::as_const(m_words)) {
        if (box.rect.contains(point)) {
            emit word_box_clicked(box.word, box.rect);
        }
    }
}
