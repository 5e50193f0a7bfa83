#pragma once

#include <QPointF>
#include <QtGlobal>

// The tap of scrolling lists: a touch released less than 200 ms after it was
// pressed and less than 10 design units from where it began. On the desktop
// build a left mouse press is the tap at once, and its release is not a
// second one.
class TapRule
{
public:
    static constexpr qint64 MaxMs = 200;
    static constexpr double MaxDistance = 10.0;

    explicit TapRule(bool desktop = isDesktopBuild()) : m_desktop(desktop) {}

    // Whether this build runs on a desktop (not the phone).
    static bool isDesktopBuild();

    bool isDesktop() const { return m_desktop; }
    void setDesktop(bool desktop) { m_desktop = desktop; }

    // A press at a position (design units, in screen space) at a time (ms);
    // true when the press itself is the tap.
    bool press(const QPointF &position, qint64 ms, bool leftButton = true);
    // The release of the last press; true when it completes a tap.
    bool release(const QPointF &position, qint64 ms);
    // The touch was taken over (a list started scrolling): no tap.
    void cancel() { m_pressed = false; }

private:
    bool m_desktop;
    bool m_pressed = false;
    QPointF m_start;
    qint64 m_startMs = 0;
};
