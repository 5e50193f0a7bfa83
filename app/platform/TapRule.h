#pragma once

#include <QPointF>
#include <QtGlobal>
#include <functional>
#include <optional>

// When a press on a control in a scrolling list is a tap, for scene cards,
// course cards and menus alike:
// - a touch (and any pointer on the phone) is a tap when it is released less
//   than 200 ms after it was pressed and, where the distance matters, less
//   than 10 design units from where it began;
// - on the desktop a left mouse click is a tap however long it is held, so
//   long as the mouse did not move 10 units: a press that drags the list
//   opens nothing. Other mouse buttons never tap.
// Whether the app runs on a desktop is decided once at start from its host
// (setDesktop); a control's rule may be fixed for a test.
class TapRule
{
public:
    using Clock = std::function<qint64()>;

    static constexpr qint64 MaxPressMs = 200;
    static constexpr double MaxMoveUnits = 10.0;

    enum class Pointer
    {
        Touch,      // a finger, or a press the system made from a touch
        LeftMouse,  // a real mouse's left button
        OtherMouse, // any other mouse button
    };

    // Whether this process runs on a desktop host (false until set).
    static bool isDesktopHost();
    static void setDesktopHost(bool desktop);

    // Milliseconds of a steady clock that starts with the process.
    static qint64 monotonicMs();

    explicit TapRule(bool checkDistance = true) : m_checkDistance(checkDistance) {}

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Fixes this rule to the desktop's or the phone's, whatever the host.
    void setDesktop(bool desktop) { m_desktop = desktop; }
    bool isDesktop() const { return m_desktop.value_or(isDesktopHost()); }

    void press(const QPointF &position = {}, Pointer pointer = Pointer::Touch);
    // Whether the release ends a tap; a release without a press never does.
    bool release(const QPointF &position = {});
    // The touch went elsewhere (the list took it over).
    void cancel() { m_pressed = false; }

private:
    qint64 now() const { return m_clock ? m_clock() : monotonicMs(); }

    bool m_checkDistance;
    bool m_pressed = false;
    Pointer m_pointer = Pointer::Touch;
    qint64 m_pressedAt = 0;
    QPointF m_pressedPosition;
    Clock m_clock;
    std::optional<bool> m_desktop;
};
