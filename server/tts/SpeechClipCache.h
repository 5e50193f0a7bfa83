#pragma once

#include "TtsEngine.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace koutou {

// Recently synthesised clips by key, the least recently used dropped first
// once the clips' bytes exceed the capacity. Thread-safe.
class SpeechClipCache
{
public:
    explicit SpeechClipCache(std::size_t capacityBytes);

    std::optional<SpeechClip> find(const std::string &key);
    // Keeps the clip unless one is already there; returns the kept clip, so
    // that callers racing on one key all get the same one.
    SpeechClip insert(const std::string &key, const SpeechClip &clip);

    std::size_t sizeBytes() const;
    std::size_t count() const;

private:
    struct Entry
    {
        std::string key;
        SpeechClip clip;
        std::size_t bytes = 0;
    };
    void evictBeyond(std::size_t capacity);

    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    std::size_t m_bytes = 0;
};

} // namespace koutou
