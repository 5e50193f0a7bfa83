#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace koutou {

// Finished reply texts by a key that names everything the reply was made
// from, so that an entry is never stale: a reader looks its inputs up (one
// small read of the store), then takes the reply made from the same inputs
// before instead of building it again. Bounded in bytes: each of its shards
// keeps a current and a previous generation of entries; when the current one
// is full it becomes the previous one and the oldest entries go.
class ReplyCache
{
public:
    explicit ReplyCache(std::size_t maxBytes = 32u * 1024 * 1024);

    ReplyCache(const ReplyCache &) = delete;
    ReplyCache &operator=(const ReplyCache &) = delete;

    // nullptr when the key is not held.
    std::shared_ptr<const std::string> find(const std::string &key);
    void insert(const std::string &key, std::shared_ptr<const std::string> reply);
    // Bytes held, keys and replies together.
    std::size_t bytes() const;

private:
    using Entries = std::unordered_map<std::string, std::shared_ptr<const std::string>>;
    struct Shard
    {
        mutable std::mutex mutex;
        Entries current;
        Entries previous;
        std::size_t currentBytes = 0;
        std::size_t previousBytes = 0;
    };
    static constexpr std::size_t kShards = 16;

    Shard &shardOf(const std::string &key);

    std::size_t m_shardBytes; // of one generation of one shard
    std::array<Shard, kShards> m_shards;
};

} // namespace koutou
