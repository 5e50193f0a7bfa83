#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace koutou {

// How many handlers of a kind of path may run at once (a photo parse needs
// some 150 MB while it runs). A request that finds no free slot waits in
// line without holding a worker; its job starts when a slot is freed.
// A few more slots may be kept for small bodies, so that short work (a
// 3 s recording) never waits for long work (minute-long recordings) to end:
// a body of at most `smallBytes` takes any free slot and goes before the
// larger ones waiting; a larger body only one of the first `count`.
class HandlerSlots
{
public:
    explicit HandlerSlots(int count, int keptForSmall = 0, std::size_t smallBytes = 0);
    // Runs start now when a slot is free, else later from leave(). The
    // started job must call leave() with the same size once it is done.
    void enter(std::size_t bodyBytes, std::function<void()> start);
    void leave(std::size_t bodyBytes);

private:
    bool small(std::size_t bodyBytes) const { return bodyBytes <= m_smallBytes; }
    bool fits(std::size_t bodyBytes) const;

    struct Waiting
    {
        std::size_t bytes;
        std::function<void()> start;
    };
    const int m_count;
    const int m_kept;
    const std::size_t m_smallBytes;
    std::mutex m_mutex;
    std::deque<Waiting> m_waiting;
    int m_running = 0;
    int m_runningLarge = 0;
};

} // namespace koutou
