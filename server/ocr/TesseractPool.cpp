/*
 * Lends tesseract recognisers to callers and takes them back when a lease ends. acquire() hands
 * out an idle recogniser or starts one through createInstance(); destroying or overwriting the
 * Lease puts it back in m_idle and wakes one waiter. m_mutex guards m_idle and m_created, while a
 * separate process-wide mutex keeps starting a recogniser apart from recognition. A Lease holds a
 * plain pointer to its pool, so the pool must outlive it.
 */
#include "TesseractPool.h"

#include <tesseract/baseapi.h>

#include <algorithm>

namespace koutou {

TesseractPool::TesseractPool(std::string dataPath, std::string language, int maxInstances)
    : m_dataPath(std::move(dataPath)), m_language(std::move(language)),
      m_maxInstances(std::max(1, maxInstances))
{
}

TesseractPool::~TesseractPool() = default;

std::shared_mutex &TesseractPool::processWideSettings()
{
    static std::shared_mutex mutex;
    return mutex;
}

std::shared_lock<std::shared_mutex> TesseractPool::recognising()
{
    return std::shared_lock(processWideSettings());
}

std::unique_ptr<tesseract::TessBaseAPI> TesseractPool::createInstance() const
{
    // Held until return, so Init and both SetVariable calls run alone. A thread must not call
    // acquire() while it holds recognising(), or it would wait here for itself.
    std::unique_lock settings(processWideSettings());
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    const char *path = m_dataPath.empty() ? nullptr : m_dataPath.c_str();
    if (api->Init(path, m_language.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        return nullptr;
    }
    // Photos carry no trustworthy resolution; text of a phone photo reads
    // best with the resolution of a scanned page.
    api->SetVariable("user_defined_dpi", "300");
    api->SetVariable("debug_file", "/dev/null");
    return api;
}

TesseractPool::Lease TesseractPool::acquire()
{
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_idle.empty() || m_created < m_maxInstances; });
    if (!m_idle.empty()) {
        auto api = std::move(m_idle.back());
        m_idle.pop_back();
        return Lease(this, std::move(api));
    }
    // Counted before the lock is released, so callers arriving during the slow start see the slot
    // as taken. A failed start gives the slot back and wakes a waiter to try for itself.
    ++m_created;
    lock.unlock();
    auto api = createInstance();
    if (!api) {
        lock.lock();
        --m_created;
        m_returned.notify_one();
        return {};
    }
    return Lease(this, std::move(api));
}

void TesseractPool::giveBack(std::unique_ptr<tesseract::TessBaseAPI> api)
{
    // Drops the last photo's image and results before the recogniser is idle again, outside
    // m_mutex so that others need not wait for it.
    api->Clear();
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(api));
    }
    m_returned.notify_one();
}

TesseractPool::Lease::Lease(TesseractPool *pool, std::unique_ptr<tesseract::TessBaseAPI> api)
    : m_pool(pool), m_api(std::move(api))
{
}

TesseractPool::Lease::Lease(Lease &&other) noexcept
    : m_pool(other.m_pool), m_api(std::move(other.m_api))
{
}

TesseractPool::Lease &TesseractPool::Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
        giveBack();
        m_pool = other.m_pool;
        m_api = std::move(other.m_api);
    }
    return *this;
}

TesseractPool::Lease::~Lease()
{
    giveBack();
}

void TesseractPool::Lease::giveBack()
{
    if (m_pool && m_api) {
        m_pool->giveBack(std::move(m_api));
    }
}

} // namespace koutou
