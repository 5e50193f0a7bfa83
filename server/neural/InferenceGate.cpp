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

void InferenceGate::enter(Pass &pass, const std::chrono::steady_clock::time_point *deadline)
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    m_waiting.push_back(ticket);
    const auto mayGo = [&] {
        return m_waiting.front() == ticket && m_running < m_lanes &&
               (m_running == 0 || m_budget <= 0.0 || m_cost + pass.m_cost <= m_budget);
    };
    if (deadline) {
        if (!m_changed.wait_until(lock, *deadline, mayGo)) {
            m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), ticket));
            lock.unlock();
            m_changed.notify_all();
            throw Busy();
        }
    } else {
        m_changed.wait(lock, mayGo);
    }
    m_waiting.pop_front();
    ++m_running;
    m_cost += pass.m_cost;
    pass.m_threads = std::clamp(cores() / m_running, 1, m_threads);
    lock.unlock();
    // The next in line may fit beside this run.
    m_changed.notify_all();
    // No team of threads for libtorch's parallel loops on this thread.
    at::set_num_threads(1);
}

InferenceGate::Pass::Pass(InferenceGate &gate, double cost)
    : m_gate(gate), m_cost(std::max(0.0, cost))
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
