#pragma once

#include <QList>
#include <QString>

// One frame of a lip animation: the image of a viseme and how long it shows,
// in frame periods.
struct QXLipFrame
{
    QString frameId;  // "3_5": viseme id, "_", image number
    QString visemeId; // "3"
    int image = 0;    // 1-based image number within the viseme
    double relativeLength = 0;
    bool operator==(const QXLipFrame &other) const = default;
};

// A built lip animation: frames in order, each shown for its relative length
// times the frame period, starting again at its end. The frame due at a play
// position is looked up, so the animation follows the sound's clock instead
// of a timer of its own.
class QXLipAnimation
{
public:
    QXLipAnimation() = default;
    QXLipAnimation(QString name, QList<QXLipFrame> frames, double framePeriodMs);

    QString name() const { return m_name; }
    const QList<QXLipFrame> &frames() const { return m_frames; }
    double framePeriodMs() const { return m_framePeriodMs; }
    bool isEmpty() const { return m_frames.isEmpty() || m_durationMs <= 0; }
    // One run through every frame.
    double durationMs() const { return m_durationMs; }
    // Index of the frame due positionMs after the animation started, looping
    // at its end; -1 for an empty animation or a negative position.
    int frameIndexAt(double positionMs) const;

private:
    QString m_name;
    QList<QXLipFrame> m_frames;
    QList<double> m_frameEndsMs; // cumulative end of each frame
    double m_framePeriodMs = 50;
    double m_durationMs = 0;
};
