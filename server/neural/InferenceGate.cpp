#include "InferenceGate.h"

#include <ATen/Parallel.h>

#include <algorithm>
#include <dlfcn.h>
#include <exception>
#include <malloc.h>
#include <mutex>
#include <thread>

namespace koutou::neural {

namespace {

// OpenBLAS's own thread pool, when the BLAS under libtorch is OpenBLAS.
void setBlasThreads(int threads)
{
    using SetThreads = void (*)(int);
    static const auto set =
        reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"));
    if (set) {
        set(threads);
    }
}

int cores()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

InferenceGate::InferenceGate(int lanes, int threadsPerRun, double budget)
    : m_lanes(std::max(1, lanes)), m_threads(std::max(1, threadsPerRun)),
      m_budget(std::max(0.0, budget))
{
    // A run's threads are its own (see RowParallel.h): every operator on
    // one thread, the BLAS's and libtorch's pools kept out of it.
    setBlasThreads(1);
    // The models run no work between operators: one inter-op thread. It can
    // only be set once per process, before any such work.
    static std::once_flag once;
    std::call_once(once, [] {
        try {
            at::set_num_interop_threads(1);
        } catch (const std::exception &) {
        }
    });
}

int InferenceGate::running()
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

int InferenceGate::waiting()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_waiting.size());
}

int InferenceGate::defaultThreads()
{
    return std::clamp(cores() / 2, 1, 6);
}

int InferenceGate::defaultLanes(int)
{
    // A run's parts block rather than spin, so runs need not wait for
    // each other's threads: as many runs at once as cores.
    return cores();
}

bool InferenceGate::fits(const Pass &pass) const
{
    if (m_running == 0) {
        return true; // a run alone always goes
    }
    if (pass.m_kind == Kind::Ordinary) {
        return m_running < m_lanes && (m_budget <= 0.0 || m_cost + pass.m_cost <= m_budget);
    }
    // Background runs leave a quarter of the lanes and of the budget free.
    const int lanes = std::max(1, m_lanes - std::max(1, m_lanes / 4));
    return m_running < m_lanes && m_runningBackground < lanes &&
           (m_budget <= 0.0 || (m_cost + pass.m_cost <= m_budget &&
                                m_backgroundCost + pass.m_cost <= 0.75 * m_budget));
}

void InferenceGate::enter(Pass &pass, const std::chrono::steady_clock::time_point *deadline)
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    m_waiting.push_back({ticket, pass.m_kind});
    const auto mayGo = [&] {
        // The first waiting of its kind; background runs only when no
        // ordinary one waits.
        bool first = false;
        for (const Ticket &waiting : m_waiting) {
            if (waiting.kind == Kind::Ordinary && pass.m_kind == Kind::Background) {
                return false;
            }
            if (waiting.kind == pass.m_kind && !first) {
                if (waiting.number != ticket) {
                    return false;
                }
                first = true;
                if (pass.m_kind == Kind::Ordinary) {
                    break;
                }
            }
        }
        return fits(pass);
    };
    const auto mine = [&] {
        return std::find_if(m_waiting.begin(), m_waiting.end(),
                            [&](const Ticket &t) { return t.number == ticket; });
    };
    if (deadline) {
        if (!m_changed.wait_until(lock, *deadline, mayGo)) {
            m_waiting.erase(mine());
            lock.unlock();
            m_changed.notify_all();
            throw Busy();
        }
    } else {
        m_changed.wait(lock, mayGo);
    }
    m_waiting.erase(mine());
    ++m_running;
    m_cost += pass.m_cost;
    if (pass.m_kind == Kind::Background) {
        ++m_runningBackground;
        m_backgroundCost += pass.m_cost;
    }
    pass.m_threads = std::clamp(cores() / m_running, 1, m_threads);
    lock.unlock();
    // The next in line may fit beside this run.
    m_changed.notify_all();
    // No team of threads for libtorch's parallel loops on this thread.
    at::set_num_threads(1);
}

InferenceGate::Pass::Pass(InferenceGate &gate, double cost, Kind kind)
    : m_gate(gate), m_cost(std::max(0.0, cost)), m_kind(kind)
{
    gate.enter(*this, nullptr);
}

InferenceGate::Pass::Pass(InferenceGate &gate, double cost,
                          std::chrono::steady_clock::time_point deadline)
    : m_gate(gate), m_cost(std::max(0.0, cost))
{
    gate.enter(*this, &deadline);
}

InferenceGate::Pass::~Pass()
{
    bool idle = false;
    {
        std::lock_guard lock(m_gate.m_mutex);
        idle = --m_gate.m_running == 0;
        m_gate.m_cost = idle ? 0.0 : m_gate.m_cost - m_cost;
        if (m_kind == Kind::Background) {
            --m_gate.m_runningBackground;
            m_gate.m_backgroundCost -= m_cost;
        }
        if (m_gate.m_runningBackground == 0) {
            m_gate.m_backgroundCost = 0.0;
        }
    }
    m_gate.m_changed.notify_all();
    // A run's intermediate tensors are freed into the allocator arena of
    // the thread that ran it, and requests come on many threads: without
    // giving the free memory back, each arena would keep the most it ever
    // held and the process would grow by a run's worth per thread.
    if (idle) {
        malloc_trim(0);
    }
}

} // namespace koutou::neural
