#pragma once

#include <QPointF>
#include <QtGlobal>
#include <functional>

// When a touch on a scrolling list counts as a tap: released less than
// 200 ms after it was pressed and, where the distance matters, less than 10
// design units from where it began. A drag of the list therefore opens
// nothing. The clock is the process's monotonic milliseconds unless a test
// sets its own.
class TapRule
{
public:
    using Clock = std::function<qint64()>;

    static constexpr qint64 MaxPressMs = 200;
    static constexpr double MaxMoveUnits = 10.0;

    explicit TapRule(bool checkDistance) : m_checkDistance(checkDistance) {}

    // Milliseconds of a steady clock that starts with the process.
    static qint64 monotonicMs();

    void setClock(Clock clock) { m_clock = std::move(clock); }

    void press(const QPointF &position = {});
    // Whether the release ends a tap; a release without a press never does.
    bool release(const QPointF &position = {});
    // The touch went elsewhere (the list took it over).
    void cancel() { m_pressed = false; }

private:
    qint64 now() const { return m_clock ? m_clock() : monotonicMs(); }

    bool m_checkDistance;
    bool m_pressed = false;
    qint64 m_pressedAt = 0;
    QPointF m_pressedPosition;
    Clock m_clock;
};
