#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace koutou::neural {

// A few threads kept for one model lane's runs, so that an operator split
// in parts costs no thread start: the helpers sleep between runs (they
// block, never spin), the caller's thread takes a part itself. One run at
// a time; a second caller waits for the first.
class PartTeam
{
public:
    // `threads` in all, the caller's counted: threads - 1 helpers.
    explicit PartTeam(int threads);
    ~PartTeam();
    PartTeam(const PartTeam &) = delete;
    PartTeam &operator=(const PartTeam &) = delete;

    int size() const { return static_cast<int>(m_helpers.size()) + 1; }

    // work(part) for every part of [0, parts), parts at most size(), and
    // waits for all; the first failure is rethrown.
    void run(int parts, const std::function<void(int part)> &work);

private:
    void help(int index);

    std::mutex m_runMutex; // one run at a time
    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_finished;
    const std::function<void(int)> *m_work = nullptr;
    int m_parts = 0;
    int m_pending = 0;
    std::uint64_t m_generation = 0;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::vector<std::thread> m_helpers;
};

} // namespace koutou::neural
