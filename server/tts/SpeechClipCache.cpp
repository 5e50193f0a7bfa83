/*
 * Keeps clips in a list ordered by last use, with a map from key to list position for the lookup.
 * A hit moves its entry to the front, and room for a new clip is made from the back. List, map and
 * byte total change together under one mutex.
 */
#include "SpeechClipCache.h"

namespace koutou {

namespace {

std::size_t bytesOf(const std::string &key, const SpeechClip &clip)
{
    std::size_t bytes = key.size() + clip.mp3.size() + sizeof(SpeechClip);
    for (const VisemeEntry &entry : clip.visemes) {
        bytes += sizeof(VisemeEntry) + entry.visemes.size();
    }
    return bytes;
}

} // namespace

SpeechClipCache::SpeechClipCache(std::size_t capacityBytes) : m_capacity(capacityBytes) {}

std::optional<SpeechClip> SpeechClipCache::find(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_index.find(key);
    if (found == m_index.end()) {
        return std::nullopt;
    }
    // Splicing relinks the node without copying it, so the iterator in m_index stays valid.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->clip;
}

SpeechClip SpeechClipCache::insert(const std::string &key, const SpeechClip &clip)
{
    const std::size_t bytes = bytesOf(key, clip);
    std::lock_guard lock(m_mutex);
    if (const auto found = m_index.find(key); found != m_index.end()) {
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return found->second->clip;
    }
    // This must precede the subtraction below, which would wrap around. With capacity 0 it turns
    // every clip away.
    if (bytes > m_capacity) {
        return clip;
    }
    evictBeyond(m_capacity - bytes);
    m_entries.push_front({key, clip, bytes});
    m_index.emplace(key, m_entries.begin());
    m_bytes += bytes;
    return clip;
}

void SpeechClipCache::evictBeyond(std::size_t capacity)
{
    // The caller must hold the mutex.
    while (m_bytes > capacity && !m_entries.empty()) {
        m_bytes -= m_entries.back().bytes;
        // The key lives in the entry, so the map is cleared before the entry goes.
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
}

std::size_t SpeechClipCache::sizeBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

std::size_t SpeechClipCache::count() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

} // namespace koutou
