#pragma once

#include "EngineResult.h"
#include "SphinxDecoder.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace koutou {

// A few decoders shared by the requests: a caller leases one, decodes, and
// gives it back when the lease ends. Decoders are made on first need (each
// loads the models, about half a second and 60 MB), at most `size` of them;
// when all are leased the next caller waits. Thread-safe.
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

    // Fails when the models cannot be loaded.
    EngineResult<Lease> acquire();

    std::size_t created() const;

private:
    void release(std::unique_ptr<SphinxDecoder> decoder);

    const SphinxModel m_model;
    const std::size_t m_size;
    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<SphinxDecoder>> m_idle;
    std::size_t m_created = 0;
    bool m_broken = false;
};

} // namespace koutou
