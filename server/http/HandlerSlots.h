#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace koutou {

// How many handlers of a kind of path may run at once (a photo parse needs
// some 150 MB while it runs). A request that finds no free slot waits in
// line without holding a worker; its job starts when a slot is freed.
class HandlerSlots
{
public:
    explicit HandlerSlots(int count) : m_free(count) {}
    // Runs start now when a slot is free, else later from leave(). The
    // started job must call leave() once it is done.
    void enter(std::function<void()> start);
    void leave();

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_waiting;
    int m_free;
};

} // namespace koutou
