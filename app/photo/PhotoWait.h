#pragma once

#include <functional>

class WaitPanel;

// The busy state of a photo screen while the server reads its photo: the
// screen's wait panel shows, and the screen's `waiting` property (by which
// its view hides the rest) follows. `changed` emits that property's notify
// signal.
class PhotoWait
{
public:
    PhotoWait(WaitPanel *panel, std::function<void()> changed);

    bool isWaiting() const { return m_waiting; }
    // Shows or hides the wait panel; `changed` runs when the state turns.
    void setWaiting(bool waiting);

private:
    WaitPanel *m_panel;
    std::function<void()> m_changed;
    bool m_waiting = false;
};
