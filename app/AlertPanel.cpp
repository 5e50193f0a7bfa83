/*
 * Shows one banner with either a warning or an error look and hides it again after a delay. Both
 * display calls store text and look first, then share show(), which schedules a hide only on the
 * change from hidden to visible.
 */
#include "AlertPanel.h"

#include <QTimer>

AlertPanel::AlertPanel(QObject *parent) : QObject(parent)
{
    // The empty function picks the QTimer default, so m_scheduler is callable before the first
    // message.
    setScheduler({});
}

void AlertPanel::setScheduler(Scheduler scheduler)
{
    if (scheduler) {
        m_scheduler = std::move(scheduler);
        return;
    }
    m_scheduler = [this](int ms, std::function<void()> task) {
        // One timer per showing; it is never stopped and goes once it fired.
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [timer, task = std::move(task)] {
            task();
            // The timer is still emitting its signal here, so its deletion waits for the event
            // loop.
            timer->deleteLater();
        });
        timer->start(ms);
    };
}

void AlertPanel::displayWarning(const QString &strMessage)
{
    m_noticeText = strMessage;
    m_noticeVisible = true;
    emit lookChanged();
    show();
}

void AlertPanel::displayError(const QString &strMessage)
{
    m_errorText = strMessage;
    m_noticeVisible = false;
    emit lookChanged();
    show();
}

void AlertPanel::hide()
{
    setVisible(false);
}

void AlertPanel::show()
{
    if (m_visible) {
        return; // the schedule of this showing stands
    }
    setVisible(true);
    m_scheduler(DisplayTimeMs, [this] { setVisible(false); });
}

void AlertPanel::setVisible(bool visible)
{
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    emit visibleChanged();
}
