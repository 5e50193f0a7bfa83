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

        // The threads this run may use: its share of the cores among the
        // runs going on when it started, at most the gate's threadsPerRun.
        int threads() const { return m_threads; }

    private:
        InferenceGate &m_gate;
        int m_threads = 1;
    };

    InferenceGate(int lanes, int threadsPerRun);

    int lanes() const { return m_lanes; }

    // The defaults: up to half the cores per run (1 to 6; a run alone gets
    // them all, many runs at once share the cores, down to one thread
    // each), as many lanes as cores. A run's threads split its layers into
    // parts (RowParallel.h) and block at the joins: with free cores a
    // scoring run took 0.28 s on 6 threads, 0.33 s on 4 and 0.8 s on one;
    // on a machine with no core free it took 10-15 % longer than on one.
    // libtorch's own teams of threads spin at every operator's barrier
    // instead (5 to 10 times slower on a busy machine), so they are never
    // used.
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
