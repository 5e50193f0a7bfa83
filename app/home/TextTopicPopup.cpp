/*
 * Holds the popup's state for its view, with setters that signal only a real change, so a view
 * that writes a value back does not set off another round.
 */
#include "TextTopicPopup.h"

TextTopicPopup::TextTopicPopup(QObject *parent) : QObject(parent) {}

void TextTopicPopup::updateSize(double scale)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // scales.
    if (!(scale > 0.0) || m_scale == scale) {
        return;
    }
    m_scale = scale;
    emit geometryChanged();
}

void TextTopicPopup::setTop(double top)
{
    if (m_top == top) {
        return;
    }
    m_top = top;
    emit geometryChanged();
}

void TextTopicPopup::clearText()
{
    setText(QString());
}

void TextTopicPopup::open()
{
    if (m_opened) {
        return;
    }
    m_opened = true;
    emit openedChanged();
}

void TextTopicPopup::close()
{
    if (!m_opened) {
        return;
    }
    m_opened = false;
    emit openedChanged();
}

void TextTopicPopup::editText(const QString &text)
{
    setText(text);
    setCreateEnabled(!m_text.isEmpty());
}

void TextTopicPopup::pressCreate()
{
    // The view can call this at any time, so the disabled state is enforced here too.
    if (m_createEnabled) {
        emit createPressed();
    }
}

void TextTopicPopup::setText(const QString &text)
{
    if (m_text == text) {
        return;
    }
    m_text = text;
    emit textChanged();
}

void TextTopicPopup::setCreateEnabled(bool enabled)
{
    if (m_createEnabled == enabled) {
        return;
    }
    m_createEnabled = enabled;
    emit createEnabledChanged();
}
