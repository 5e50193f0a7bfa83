#pragma once

#include <condition_variable>
#include <mutex>

namespace koutou::neural {

// Bounds the model runs that go on at once and the threads each may use,
// so that many concurrent requests share the cores instead of each
// starting a full team of threads. A caller holds a Pass for the length of
// one model run; while `lanes` passes are out, the next caller waits.
// Thread-safe.
class InferenceGate
{
public:
    class Pass
    {
    public:
        explicit Pass(InferenceGate &gate);
        ~Pass();
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;

    private:
        InferenceGate &m_gate;
    };

    InferenceGate(int lanes, int threadsPerRun);

    int lanes() const { return m_lanes; }
    int threadsPerRun() const { return m_threads; }

    // The defaults: one thread per run, as many lanes as cores. A run of
    // more threads splits its layers into parts (RowParallel.h); on a
    // machine whose cores are all busy that gained nothing, and teams of
    // threads spinning at barriers (libtorch's own pools) made a run 5 to
    // 10 times slower, so they are never used.
    static int defaultThreads();
    static int defaultLanes(int threadsPerRun);

private:
    const int m_lanes;
    const int m_threads;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    int m_running = 0;
};

} // namespace koutou::neural
