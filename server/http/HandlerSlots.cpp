#include "HandlerSlots.h"

#include <algorithm>
#include <vector>

namespace koutou {

HandlerSlots::HandlerSlots(int count, int keptForSmall, std::size_t smallBytes)
    : m_count(std::max(1, count)), m_kept(std::max(0, keptForSmall)),
      m_smallBytes(m_kept > 0 ? smallBytes : 0)
{
}

bool HandlerSlots::fits(std::size_t bodyBytes) const
{
    return m_running < m_count + m_kept && (small(bodyBytes) || m_runningLarge < m_count);
}

void HandlerSlots::enter(std::size_t bodyBytes, std::function<void()> start)
{
    {
        std::lock_guard lock(m_mutex);
        // Small bodies never wait behind large ones; a large one waits
        // behind any waiting before it.
        const bool queued = std::any_of(m_waiting.begin(), m_waiting.end(), [&](const Waiting &w) {
            return small(w.bytes) || !small(bodyBytes);
        });
        if (queued || !fits(bodyBytes)) {
            m_waiting.push_back({bodyBytes, std::move(start)});
            return;
        }
        ++m_running;
        m_runningLarge += small(bodyBytes) ? 0 : 1;
    }
    start();
}

void HandlerSlots::leave(std::size_t bodyBytes)
{
    std::vector<std::function<void()>> next;
    {
        std::lock_guard lock(m_mutex);
        --m_running;
        m_runningLarge -= small(bodyBytes) ? 0 : 1;
        // The small bodies waiting first, then the large ones, each in
        // their order of arrival (a large one that does not fit keeps the
        // others behind it waiting).
        for (const bool smallOnes : {true, false}) {
            for (auto it = m_waiting.begin(); it != m_waiting.end();) {
                if (small(it->bytes) != smallOnes) {
                    ++it;
                    continue;
                }
                if (!fits(it->bytes)) {
                    break;
                }
                ++m_running;
                m_runningLarge += smallOnes ? 0 : 1;
                next.push_back(std::move(it->start));
                it = m_waiting.erase(it);
            }
        }
    }
    for (auto &start : next) {
        start();
    }
}

} // namespace koutou
