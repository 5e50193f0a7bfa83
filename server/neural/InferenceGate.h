#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace koutou::neural {

// Bounds the model runs that go on at once, their cost (the memory they
// take, in the gate's own units: seconds of sound for the speech models)
// and the threads each may use, so that many concurrent requests share the
// cores and the memory instead of each starting a full team of threads.
// A caller holds a Pass for the length of one model run. Passes of a kind
// are given in the order they were asked for: a run waits while `lanes`
// passes are out or its cost would take the runs' total past the gate's
// budget (a run alone always goes), and a later, cheaper run of its kind
// never goes ahead of it. A long recording asks for one pass per window,
// of the background kind: background runs go only when no ordinary run is
// waiting, and leave a quarter of the lanes and of the budget to ordinary
// runs, so that a short recording that comes in while minute-long ones are
// scored starts at once. Thread-safe.
class InferenceGate
{
public:
    enum class Kind
    {
        Ordinary,
        Background
    };

    // No pass was free before the caller's deadline.
    class Busy : public std::runtime_error
    {
    public:
        Busy() : std::runtime_error("every lane of the models is busy") {}
    };

    class Pass
    {
    public:
        explicit Pass(InferenceGate &gate, double cost = 0.0, Kind kind = Kind::Ordinary);
        // Throws Busy when no pass is free by `deadline`.
        Pass(InferenceGate &gate, double cost, std::chrono::steady_clock::time_point deadline);
        ~Pass();
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;

        // The threads this run may use: its share of the cores among the
        // runs going on when it started, at most the gate's threadsPerRun.
        int threads() const { return m_threads; }

    private:
        friend class InferenceGate;
        InferenceGate &m_gate;
        double m_cost = 0.0;
        Kind m_kind = Kind::Ordinary;
        int m_threads = 1;
    };

    // `budget` 0: runs are bounded by their number only.
    InferenceGate(int lanes, int threadsPerRun, double budget = 0.0);

    int lanes() const { return m_lanes; }
    double budget() const { return m_budget; }
    // Runs going on and callers waiting, now.
    int running();
    int waiting();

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
    void enter(Pass &pass, const std::chrono::steady_clock::time_point *deadline);

    const int m_lanes;
    const int m_threads;
    const double m_budget;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    struct Ticket
    {
        std::uint64_t number;
        Kind kind;
    };
    bool fits(const Pass &pass) const;

    std::deque<Ticket> m_waiting; // oldest first
    std::uint64_t m_nextTicket = 0;
    int m_running = 0;
    int m_runningBackground = 0;
    double m_cost = 0.0;
    double m_backgroundCost = 0.0;
};

} // namespace koutou::neural
