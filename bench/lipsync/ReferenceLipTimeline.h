#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

// The lip frames a viseme list calls for, worked out again from the rules
// on their own (k, image numbers, equal shares of an entry), as the
// yardstick the avatar's frames are measured against.
class ReferenceLipTimeline
{
public:
    ReferenceLipTimeline(const QJsonArray &visemeList, double framePeriodMs);

    double lengthMs() const { return m_lengthMs; }
    // The frame due at a time (looping), and when it became due.
    QString frameAt(double ms, double *dueSinceMs = nullptr) const;

private:
    struct Span
    {
        double startMs;
        QString frameId;
    };
    QList<Span> m_spans;
    double m_lengthMs = 0;
};
