#include "HandlerSlots.h"

namespace koutou {

void HandlerSlots::enter(std::function<void()> start)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_free == 0) {
            m_waiting.push_back(std::move(start));
            return;
        }
        --m_free;
    }
    start();
}

void HandlerSlots::leave()
{
    std::function<void()> next;
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.empty()) {
            ++m_free;
            return;
        }
        next = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    next();
}

} // namespace koutou
