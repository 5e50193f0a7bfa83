#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace koutou {

// Bytes of request bodies that may be held at once. A reader reserves its
// body's size before reading it and gives it back once its handler is done;
// a reservation that does not fit waits in line (first come, first served)
// and is granted from release().
class BodyBudget
{
public:
    explicit BodyBudget(std::size_t bytes) : m_total(bytes), m_free(bytes) {}
    ~BodyBudget();
    BodyBudget(const BodyBudget &) = delete;
    BodyBudget &operator=(const BodyBudget &) = delete;
    // Calls granted, now or later; a reservation over the whole budget is
    // taken as the whole budget. Returns the bytes reserved.
    std::size_t reserve(std::size_t bytes, std::function<void()> granted);
    void release(std::size_t bytes);
    std::size_t freeBytes() const;

private:
    mutable std::mutex m_mutex;
    std::size_t m_total;
    std::size_t m_free;
    std::deque<std::pair<std::size_t, std::function<void()>>> m_waiting;
};

} // namespace koutou
