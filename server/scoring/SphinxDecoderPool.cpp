/*
 * Hands out decoders as move-only leases and takes them back when a lease ends. Both acquire() and
 * tryAcquire() go through lease(), which prefers an idle decoder, then makes one while the role is
 * below m_size, and otherwise waits or fails. One mutex guards both roles' lists, while each role
 * has its own condition variable, so a return wakes a caller of that role. A lease points back at
 * the pool with a raw pointer, so the pool must outlive its leases.
 */
#include "SphinxDecoderPool.h"

#include <algorithm>
#include <system_error>

namespace koutou {

SphinxDecoderPool::Lease::Lease(SphinxDecoderPool *pool, std::unique_ptr<SphinxDecoder> decoder)
    : m_pool(pool), m_decoder(std::move(decoder))
{
}

SphinxDecoderPool::Lease::Lease(Lease &&other) noexcept
    : m_pool(other.m_pool), m_decoder(std::move(other.m_decoder))
{
    // Together with the emptied m_decoder this leaves the source inert, so the decoder is given
    // back once, by the new lease.
    other.m_pool = nullptr;
}

SphinxDecoderPool::Lease &SphinxDecoderPool::Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
        // The decoder held so far goes back first; assigning an empty lease is therefore a way to
        // end one early.
        giveBack();
        m_pool = other.m_pool;
        m_decoder = std::move(other.m_decoder);
        other.m_pool = nullptr;
    }
    return *this;
}

SphinxDecoderPool::Lease::~Lease()
{
    giveBack();
}

void SphinxDecoderPool::Lease::giveBack()
{
    if (m_pool != nullptr && m_decoder) {
        m_pool->release(std::move(m_decoder));
    }
    m_pool = nullptr;
}

// A size of 0 becomes 1, since with no decoder allowed acquire() would wait forever.
SphinxDecoderPool::SphinxDecoderPool(SphinxModel model, std::size_t size)
    : m_model(std::move(model)), m_size(std::max<std::size_t>(size, 1))
{
}

SphinxDecoderPool::~SphinxDecoderPool()
{
    // The thread uses this pool, and destroying a std::thread that is still joinable ends the
    // program.
    finishWarmUp();
}

void SphinxDecoderPool::finishWarmUp()
{
    if (m_warmUp.joinable()) {
        m_warmUp.join();
    }
}

// Neither this nor finishWarmUp() locks around m_warmUp, so both belong to one calling thread.
void SphinxDecoderPool::warmUp()
{
    if (m_warmUp.joinable()) {
        return;
    }
    try {
        m_warmUp = std::thread([this] {
            // Never waits: decoders that requests have taken already need no
            // warming. Each kind is given back as soon as it is made, so that
            // an early request does not wait for the other kind's loading.
            {
                // Held together, so that the second alignment decoder is
                // made rather than the first one leased again.
                const EngineResult<Lease> first = tryAcquire(SphinxDecoder::Role::Alignment);
                if (m_size > 1) {
                    const EngineResult<Lease> second = tryAcquire(SphinxDecoder::Role::Alignment);
                }
            }
            const EngineResult<Lease> recognizer = tryAcquire(SphinxDecoder::Role::Recognition);
        });
    } catch (const std::system_error &) {
        // No thread to spare: the decoders are made on first need instead.
    }
}

SphinxDecoderPool::Decoders &SphinxDecoderPool::decodersOf(SphinxDecoder::Role role)
{
    return role == SphinxDecoder::Role::Alignment ? m_alignment : m_recognition;
}

const SphinxDecoderPool::Decoders &SphinxDecoderPool::decodersOf(SphinxDecoder::Role role) const
{
    return role == SphinxDecoder::Role::Alignment ? m_alignment : m_recognition;
}

EngineResult<SphinxDecoderPool::Lease> SphinxDecoderPool::acquire(SphinxDecoder::Role role)
{
    return lease(role, true);
}

EngineResult<SphinxDecoderPool::Lease> SphinxDecoderPool::tryAcquire(SphinxDecoder::Role role)
{
    return lease(role, false);
}

EngineResult<SphinxDecoderPool::Lease> SphinxDecoderPool::lease(SphinxDecoder::Role role, bool wait)
{
    using Result = EngineResult<Lease>;
    Decoders &decoders = decodersOf(role);
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (decoders.broken) {
            return Result::failure("speech models could not be loaded");
        }
        if (!decoders.idle.empty()) {
            std::unique_ptr<SphinxDecoder> decoder = std::move(decoders.idle.back());
            decoders.idle.pop_back();
            return Result::success(Lease(this, std::move(decoder)));
        }
        if (decoders.created < m_size) {
            // The place is reserved before unlocking, so that callers arriving during the load
            // count it. With m_size 2, two callers load side by side and a third waits.
            ++decoders.created;
            lock.unlock();
            std::unique_ptr<SphinxDecoder> decoder = SphinxDecoder::create(m_model, role);
            lock.lock();
            if (!decoder) {
                --decoders.created;
                // From now on this role fails for all callers, those woken here included; the
                // other role is unaffected.
                decoders.broken = true;
                decoders.returned.notify_all();
                continue;
            }
            return Result::success(Lease(this, std::move(decoder)));
        }
        if (!wait) {
            return Result::failure("every decoder is busy");
        }
        decoders.returned.wait(lock);
    }
}

void SphinxDecoderPool::release(std::unique_ptr<SphinxDecoder> decoder)
{
    // The role is read before the decoder is moved into the idle list.
    Decoders &decoders = decodersOf(decoder->role());
    {
        std::lock_guard lock(m_mutex);
        decoders.idle.push_back(std::move(decoder));
    }
    decoders.returned.notify_one();
}

std::size_t SphinxDecoderPool::created(SphinxDecoder::Role role) const
{
    std::lock_guard lock(m_mutex);
    return decodersOf(role).created;
}

} // namespace koutou
