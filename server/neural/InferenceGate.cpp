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

InferenceGate::InferenceGate(int lanes, int threadsPerRun)
    : m_lanes(std::max(1, lanes)), m_threads(std::max(1, threadsPerRun))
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

InferenceGate::Pass::Pass(InferenceGate &gate) : m_gate(gate)
{
    std::unique_lock lock(gate.m_mutex);
    gate.m_freed.wait(lock, [&] { return gate.m_running < gate.m_lanes; });
    ++gate.m_running;
    m_threads = std::clamp(cores() / gate.m_running, 1, gate.m_threads);
    lock.unlock();
    // No team of threads for libtorch's parallel loops on this thread.
    at::set_num_threads(1);
}

InferenceGate::Pass::~Pass()
{
    bool idle = false;
    {
        std::lock_guard lock(m_gate.m_mutex);
        idle = --m_gate.m_running == 0;
    }
    m_gate.m_freed.notify_one();
    // A run's intermediate tensors are freed into the allocator arena of
    // the thread that ran it, and requests come on many threads: without
    // giving the free memory back, each arena would keep the most it ever
    // held and the process would grow by a run's worth per thread.
    if (idle) {
        malloc_trim(0);
    }
}

} // namespace koutou::neural
