/*
 * Hands out a byte budget under one mutex: reserve() takes a share or queues the caller, and
 * release() returns a share and serves the queue from its front, running the callbacks after the
 * lock is let go.
 */
#include "BodyBudget.h"

#include <algorithm>
#include <vector>

namespace koutou {

BodyBudget::~BodyBudget()
{
    // A waiting reader given up may give its reservation back while it goes.
    std::deque<std::pair<std::size_t, std::function<void()>>> waiting;
    {
        std::lock_guard lock(m_mutex);
        waiting.swap(m_waiting);
    }
    waiting.clear();
}

std::size_t BodyBudget::reserve(std::size_t bytes, std::function<void()> granted)
{
    bytes = std::min(bytes, m_total);
    {
        std::lock_guard lock(m_mutex);
        // A small request queues behind a waiting large one too, or the large one could starve.
        if (!m_waiting.empty() || bytes > m_free) {
            m_waiting.emplace_back(bytes, std::move(granted));
            return bytes;
        }
        m_free -= bytes;
    }
    granted();
    return bytes;
}

void BodyBudget::release(std::size_t bytes)
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(m_mutex);
        m_free = std::min(m_total, m_free + bytes);
        // With 10 free and 8, 5, 2 waiting, only the 8 is granted.
        while (!m_waiting.empty() && m_waiting.front().first <= m_free) {
            m_free -= m_waiting.front().first;
            ready.push_back(std::move(m_waiting.front().second));
            m_waiting.pop_front();
        }
    }
    for (auto &granted : ready) {
        granted();
    }
}

std::size_t BodyBudget::freeBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_free;
}

} // namespace koutou
