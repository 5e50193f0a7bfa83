/*
 * Keeps a count and a total and derives the fill width and the label from them on each read.
 * updateBar alone stores the pair, and only when 1 <= now <= total. The division by the total
 * therefore never meets zero once a value is set.
 */
#include "QXProgressBar.h"

#include "RichTextMarkup.h"

QXProgressBar::QXProgressBar(QObject *parent) : QObject(parent) {}

void QXProgressBar::setBackgroundWidth(qreal width)
{
    if (qFuzzyCompare(m_backgroundWidth, width)) {
        return;
    }
    m_backgroundWidth = width;
    emit backgroundWidthChanged();
    // filledWidth depends on this width and is announced through progressChanged, so bindings to
    // it need this signal too.
    emit progressChanged();
}

void QXProgressBar::setBackgroundHeight(qreal height)
{
    if (qFuzzyCompare(m_backgroundHeight, height)) {
        return;
    }
    m_backgroundHeight = height;
    emit backgroundHeightChanged();
}

qreal QXProgressBar::filledWidth() const
{
    if (!hasValue()) {
        return 0.0;
    }
    if (m_progress == m_total) {
        return m_backgroundWidth;
    }
    // 3 of 10 on a bar 760 wide gives 228.
    return m_backgroundWidth * double(m_progress) / double(m_total);
}

QString QXProgressBar::labelText() const
{
    if (!hasValue()) {
        return {};
    }
    return QString::fromLatin1(LabelPattern)
        .replace(QLatin1String("{0}"), QString::number(m_progress))
        .replace(QLatin1String("{1}"), QString::number(m_total));
}

QString QXProgressBar::labelStyledText() const
{
    return RichTextMarkup::toStyledText(labelText());
}

void QXProgressBar::updateBar(int now, int total)
{
    if (now > total || total < 1 || now < 1) {
        return;
    }
    if (now == m_progress && total == m_total) {
        return;
    }
    m_progress = now;
    m_total = total;
    emit progressChanged();
}

void QXProgressBar::updateProgress(int now)
{
    if (!hasValue()) {
        return;
    }
    updateBar(now, m_total);
}
