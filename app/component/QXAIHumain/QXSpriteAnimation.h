#pragma once

#include <QList>
#include <QUrl>

// A looping image sequence with a time for each image (the avatar's
// emotion and blink animations).
class QXSpriteAnimation
{
public:
    struct Frame
    {
        QUrl image;
        int durationMs = 0;
    };

    QXSpriteAnimation() = default;
    explicit QXSpriteAnimation(QList<Frame> frames);

    bool isEmpty() const { return m_durationMs <= 0; }
    int durationMs() const { return m_durationMs; }
    const QList<Frame> &frames() const { return m_frames; }
    // The image due elapsedMs after the start, looping; empty when there is none.
    QUrl imageAt(qint64 elapsedMs) const;

private:
    QList<Frame> m_frames;
    int m_durationMs = 0;
};
