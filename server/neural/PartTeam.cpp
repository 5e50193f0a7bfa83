/*
 * Splits a piece of work among a fixed set of helper threads and the calling thread. A run
 * publishes the work under the mutex and raises the generation number, which wakes the helpers;
 * the caller does the last part itself and waits until the pending count is zero.
 */
#include "PartTeam.h"

#include <ATen/Parallel.h>
#include <c10/core/InferenceMode.h>

#include <algorithm>

namespace koutou::neural {

PartTeam::PartTeam(int threads)
{
    for (int i = 0; i + 1 < std::max(1, threads); ++i) {
        m_helpers.emplace_back([this, i] { help(i); });
    }
}

PartTeam::~PartTeam()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_start.notify_all();
    for (std::thread &helper : m_helpers) {
        helper.join();
    }
}

void PartTeam::run(int parts, const std::function<void(int part)> &work)
{
    parts = std::clamp(parts, 1, size());
    if (parts == 1) {
        work(0);
        return;
    }
    // One run at a time, since the fields below describe a single run. Work must not start another
    // split run on the same team.
    std::lock_guard runLock(m_runMutex);
    {
        std::lock_guard lock(m_mutex);
        m_work = &work;
        m_parts = parts;
        m_pending = parts - 1;
        m_failure = nullptr;
        ++m_generation;
    }
    // Wakes every helper, as a single wake-up could reach one this run does not need.
    m_start.notify_all();
    std::exception_ptr mine;
    try {
        work(parts - 1);
    } catch (...) {
        mine = std::current_exception();
    }
    std::unique_lock lock(m_mutex);
    // Waits even when the caller's own part threw, because helpers still use the caller's `work`.
    m_finished.wait(lock, [&] { return m_pending == 0; });
    m_work = nullptr;
    const std::exception_ptr failure = m_failure ? m_failure : mine;
    lock.unlock();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void PartTeam::help(int index)
{
    // Inference mode is per thread, so each helper enters it itself.
    c10::InferenceMode inference;
    at::set_num_threads(1);
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)> *work = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_start.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping) {
                return;
            }
            seen = m_generation;
            // With two parts, helper 0 does part 0, the caller part 1, and helper 1 waits again.
            if (index + 1 >= m_parts) {
                continue; // not needed in this run
            }
            work = m_work;
        }
        std::exception_ptr failure;
        try {
            (*work)(index);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(m_mutex);
        if (failure && !m_failure) {
            m_failure = failure;
        }
        if (--m_pending == 0) {
            m_finished.notify_one();
        }
    }
}

} // namespace koutou::neural
