/*
 * Turns a score into one of three feedback grades, shows the panel and lets a single-shot timer
 * hide it again. A score arriving while the panel is up replaces the feedback and restarts the
 * timer, so the interrupted animation is not announced as finished.
 */
#include "ResultPanel.h"

ResultPanel::ResultPanel(QObject *parent) : QObject(parent)
{
    m_animationTimer.setSingleShot(true);
    m_animationTimer.setInterval(AnimationMs);
    connect(&m_animationTimer, &QTimer::timeout, this, [this] {
        // Read before hiding, because a slot on visibleChanged could display another score and
        // change the feedback.
        const QString finished = animation();
        setVisible(false);
        emit animationFinished(finished);
    });
}

ResultPanel::Feedback ResultPanel::feedbackFor(double score)
{
    if (score >= PerfectScore) {
        return Feedback::Perfect;
    }
    if (score >= GoodScore) {
        return Feedback::Good;
    }
    return Feedback::TryAgain;
}

QString ResultPanel::animationFor(Feedback feedback)
{
    switch (feedback) {
    case Feedback::TryAgain:
        return QStringLiteral("tryAgain");
    case Feedback::Good:
        return QStringLiteral("good");
    case Feedback::Perfect:
        return QStringLiteral("perfect");
    case Feedback::None:
        break;
    }
    return {};
}

void ResultPanel::displayScore(double score)
{
    m_feedback = feedbackFor(score);
    ++m_showCount;
    emit feedbackChanged();
    setVisible(true);
    m_animationTimer.start();
}

void ResultPanel::hide()
{
    // With the timer stopped, a panel hidden early does not emit animationFinished.
    m_animationTimer.stop();
    setVisible(false);
}

void ResultPanel::setVisible(bool visible)
{
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    emit visibleChanged();
}
