/*
 * Holds the wait panel's texts and flags, and signals a change only when a value really differs,
 * so repeated calls cause no view updates.
 */
#include "WaitPanel.h"

WaitPanel::WaitPanel(QObject *parent) : QObject(parent) {}

void WaitPanel::setText(const QString &strLabel1, const QString &strLabel2)
{
    if (m_label1 == strLabel1 && m_label2 == strLabel2) {
        return;
    }
    m_label1 = strLabel1;
    m_label2 = strLabel2;
    emit textChanged();
}

void WaitPanel::setLabel1Text(const QString &strText)
{
    // The other label is passed back unchanged, so both setters share the comparison and the
    // single signal in setText().
    setText(strText, m_label2);
}

void WaitPanel::setLabel2Text(const QString &strText)
{
    setText(m_label1, strText);
}

void WaitPanel::setBusy(bool busy)
{
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    emit busyChanged();
}

void WaitPanel::setVisible(bool visible)
{
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    emit visibleChanged();
}
