#pragma once

#include "EngineResult.h"
#include "SphinxDecoder.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace koutou {

// A few decoders shared by the requests: a caller leases one of a role,
// decodes, and gives it back when the lease ends. Decoders are made on first
// need (each loads the models, a fifth to a third of a second), at most `size` of each
// role; when all of a role are leased the next caller for it waits. A caller
// may hold one decoder of each role at once (an evaluation aligns and
// recognises side by side): leases of one role never wait for the other.
// Thread-safe.
class SphinxDecoderPool
{
public:
    class Lease
    {
    public:
        Lease() = default;
        Lease(SphinxDecoderPool *pool, std::unique_ptr<SphinxDecoder> decoder);
        Lease(Lease &&other) noexcept;
        Lease &operator=(Lease &&other) noexcept;
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        ~Lease();

        SphinxDecoder *operator->() const { return m_decoder.get(); }
        SphinxDecoder &operator*() const { return *m_decoder; }

    private:
        void giveBack();
        SphinxDecoderPool *m_pool = nullptr;
        std::unique_ptr<SphinxDecoder> m_decoder;
    };

    SphinxDecoderPool(SphinxModel model, std::size_t size);
    // Waits for a warm-up still loading.
    ~SphinxDecoderPool();
    SphinxDecoderPool(const SphinxDecoderPool &) = delete;
    SphinxDecoderPool &operator=(const SphinxDecoderPool &) = delete;

    // Makes, on a thread of its own, the decoders one evaluation uses (two
    // for alignment when the pool holds two, one for recognition), so that
    // the first learner after a start does not wait for the models to load.
    // Requests meanwhile lease them as usual. Once per pool.
    void warmUp();
    // Returns once the warm-up has made its decoders; called by the owner
    // of the pool, like warmUp().
    void finishWarmUp();

    // Fails when the models cannot be loaded.
    EngineResult<Lease> acquire(SphinxDecoder::Role role);
    // A decoder only when one is idle or may still be made, without
    // waiting for a leased one: for a caller that already holds one of the
    // role and would otherwise work on alone. Fails when none is at hand.
    EngineResult<Lease> tryAcquire(SphinxDecoder::Role role);

    std::size_t created(SphinxDecoder::Role role) const;

private:
    struct Decoders
    {
        std::condition_variable returned;
        std::vector<std::unique_ptr<SphinxDecoder>> idle;
        std::size_t created = 0;
        bool broken = false;
    };

    EngineResult<Lease> lease(SphinxDecoder::Role role, bool wait);
    Decoders &decodersOf(SphinxDecoder::Role role);
    const Decoders &decodersOf(SphinxDecoder::Role role) const;
    void release(std::unique_ptr<SphinxDecoder> decoder);

    const SphinxModel m_model;
    const std::size_t m_size;
    mutable std::mutex m_mutex;
    Decoders m_alignment;
    Decoders m_recognition;
    std::thread m_warmUp;
};

} // namespace koutou
