#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <functional>

// The tap rule of scrolling lists: a touch released less than 200 ms after
// it was pressed and less than 10 design units from where it was pressed is
// a tap; a longer or moving touch belongs to the list. On a Windows desktop
// build a left mouse press counts at once.
class TapTracker
{
public:
    static constexpr qint64 MaxTapMs = 200;
    static constexpr qreal MaxTapDistance = 10.0;
    using Clock = std::function<qint64()>;

    TapTracker();
    // Tests move time by hand.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Returns true when the press itself is the tap (desktop mouse).
    bool press(const QPointF &position, bool mouse);
    // True when the release completes a tap.
    bool release(const QPointF &position);

    static bool pressCountsAtOnce(bool mouse);

private:
    Clock m_clock;
    QPointF m_pressPosition;
    qint64 m_pressTime = 0;
    bool m_pressed = false;
};
