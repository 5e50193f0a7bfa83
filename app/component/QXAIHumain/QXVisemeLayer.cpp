/*
 * Shows the lip image due at the clock's present position. Starting records the clock as the zero
 * point, and each update looks up the frame from the time passed since then. The animation loops
 * until stop is called, which returns to the resting frame.
 */
#include "QXVisemeLayer.h"

#include "QXVisemeFrameBuilder.h"

QXVisemeLayer::QXVisemeLayer(QObject *parent) : QXAvatarLayer(parent)
{
    m_ownClock.start();
    // The frame set is still empty, so this records the id without an image; setFrameSet supplies
    // it.
    showFrame(RestFrameId);
}

void QXVisemeLayer::setFrameSet(const QXVisemeFrameSet &frameSet)
{
    m_frameSet = frameSet;
    const QString shown = m_currentFrameId;
    // Cleared so that showFrame does not return early and the same frame gets its URL from the new
    // set.
    m_currentFrameId.clear();
    showFrame(shown);
}

void QXVisemeLayer::playVisemeList(const QString &aniName, const QJsonValue &visemeList)
{
    m_animation = QXVisemeFrameBuilder::build(aniName, visemeList, m_frameRate, m_frameSet);
    start();
}

void QXVisemeLayer::rePlay()
{
    start();
}

void QXVisemeLayer::start()
{
    if (m_animation.isEmpty()) {
        stop();
        return;
    }
    // Must be set before the update, which measures from it.
    m_startMs = now();
    setPlaying(true);
    update();
}

void QXVisemeLayer::stop()
{
    setPlaying(false);
    showFrame(restingFrameId());
}

void QXVisemeLayer::setHeldViseme(const QString &visemeId)
{
    m_heldViseme = visemeId;
    // During play the new held viseme waits until stop.
    if (!m_playing) {
        showFrame(restingFrameId());
    }
}

QString QXVisemeLayer::restingFrameId() const
{
    const int images = m_frameSet.imageCount(m_heldViseme);
    return images > 0 ? m_heldViseme + QLatin1Char('_') + QString::number(images) : RestFrameId;
}

double QXVisemeLayer::now() const
{
    return m_clock ? m_clock() : double(m_ownClock.nsecsElapsed()) / 1e6;
}

QString QXVisemeLayer::frameIdAt(double animationMs) const
{
    // A clock that moves back before the start gives a negative position, and so the rest frame.
    const int index = m_animation.frameIndexAt(animationMs);
    return index < 0 ? RestFrameId : m_animation.frames().at(index).frameId;
}

void QXVisemeLayer::update()
{
    if (m_playing) {
        showFrame(frameIdAt(now() - m_startMs));
    }
}

void QXVisemeLayer::showFrame(const QString &frameId)
{
    if (m_currentFrameId == frameId) {
        return;
    }
    m_currentFrameId = frameId;
    setSource(m_frameSet.imageCount(frameId.section(QLatin1Char('_'), 0, 0)) > 0
                  ? m_frameSet.imageUrl(frameId)
                  : QUrl());
    emit currentFrameIdChanged();
}

void QXVisemeLayer::setPlaying(bool playing)
{
    if (m_playing == playing) {
        return;
    }
    m_playing = playing;
    emit playingChanged();
}
