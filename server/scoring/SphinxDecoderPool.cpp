#include "SphinxDecoderPool.h"

#include <algorithm>

namespace koutou {

SphinxDecoderPool::Lease::Lease(SphinxDecoderPool *pool, std::unique_ptr<SphinxDecoder> decoder)
    : m_pool(pool), m_decoder(std::move(decoder))
{
}

SphinxDecoderPool::Lease::Lease(Lease &&other) noexcept
    : m_pool(other.m_pool), m_decoder(std::move(other.m_decoder))
{
    other.m_pool = nullptr;
}

SphinxDecoderPool::Lease &SphinxDecoderPool::Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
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

SphinxDecoderPool::SphinxDecoderPool(SphinxModel model, std::size_t size)
    : m_model(std::move(model)), m_size(std::max<std::size_t>(size, 1))
{
}

EngineResult<SphinxDecoderPool::Lease> SphinxDecoderPool::acquire()
{
    using Result = EngineResult<Lease>;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_broken) {
            return Result::failure("speech models could not be loaded");
        }
        if (!m_idle.empty()) {
            std::unique_ptr<SphinxDecoder> decoder = std::move(m_idle.back());
            m_idle.pop_back();
            return Result::success(Lease(this, std::move(decoder)));
        }
        if (m_created < m_size) {
            ++m_created;
            lock.unlock();
            std::unique_ptr<SphinxDecoder> decoder = SphinxDecoder::create(m_model);
            lock.lock();
            if (!decoder) {
                --m_created;
                m_broken = true;
                m_returned.notify_all();
                continue;
            }
            return Result::success(Lease(this, std::move(decoder)));
        }
        m_returned.wait(lock);
    }
}

void SphinxDecoderPool::release(std::unique_ptr<SphinxDecoder> decoder)
{
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(decoder));
    }
    m_returned.notify_one();
}

std::size_t SphinxDecoderPool::created() const
{
    std::lock_guard lock(m_mutex);
    return m_created;
}

} // namespace koutou
