/*
 * Keeps finished replies in shards picked by the key's hash, each under its own mutex. Within a
 * shard a key sits in one generation at a time: new entries, and old ones that find() meets again,
 * go into the current one. When that would overflow it replaces the previous one, so an entry
 * nobody reads is gone after two turnovers.
 */
#include "ReplyCache.h"

#include <algorithm>
#include <functional>

namespace koutou {

namespace {

std::size_t entryBytes(const std::string &key, const std::string &reply)
{
    return key.size() + reply.size() + 64; // and the entry's own bookkeeping, roughly
}

} // namespace

// 32 MiB over 16 shards and two generations gives 1 MiB for each generation.
ReplyCache::ReplyCache(std::size_t maxBytes)
    : m_shardBytes(std::max<std::size_t>(4096, maxBytes / kShards / 2))
{
}

ReplyCache::Shard &ReplyCache::shardOf(const std::string &key)
{
    return m_shards[std::hash<std::string>{}(key) % kShards];
}

std::shared_ptr<const std::string> ReplyCache::find(const std::string &key)
{
    Shard &shard = shardOf(key);
    std::lock_guard lock(shard.mutex);
    if (const auto it = shard.current.find(key); it != shard.current.end()) {
        return it->second;
    }
    const auto old = shard.previous.find(key);
    if (old == shard.previous.end()) {
        return nullptr;
    }
    // Still in use: kept into the current generation.
    std::shared_ptr<const std::string> reply = old->second;
    const std::size_t bytes = entryBytes(key, *reply);
    shard.previousBytes -= bytes;
    // reply holds its own reference, so the text outlives the erase.
    shard.previous.erase(old);
    if (shard.currentBytes + bytes > m_shardBytes) {
        shard.previous = std::move(shard.current);
        shard.previousBytes = shard.currentBytes;
        // A moved-from map has no promised content, so it is cleared before reuse.
        shard.current.clear();
        shard.currentBytes = 0;
    }
    shard.current.emplace(key, reply);
    shard.currentBytes += bytes;
    return reply;
}

void ReplyCache::insert(const std::string &key, std::shared_ptr<const std::string> reply)
{
    if (!reply) {
        return;
    }
    const std::size_t bytes = entryBytes(key, *reply);
    // Larger than a whole generation: never kept.
    if (bytes > m_shardBytes) {
        return;
    }
    Shard &shard = shardOf(key);
    std::lock_guard lock(shard.mutex);
    if (shard.current.count(key) > 0) {
        return;
    }
    if (shard.currentBytes + bytes > m_shardBytes) {
        shard.previous = std::move(shard.current);
        shard.previousBytes = shard.currentBytes;
        shard.current.clear();
        shard.currentBytes = 0;
    }
    // Left in place, the older copy would be counted twice.
    if (const auto old = shard.previous.find(key); old != shard.previous.end()) {
        shard.previousBytes -= entryBytes(old->first, *old->second);
        shard.previous.erase(old);
    }
    shard.current.emplace(key, std::move(reply));
    shard.currentBytes += bytes;
}

std::size_t ReplyCache::bytes() const
{
    std::size_t total = 0;
    // One lock at a time, so the sum is no snapshot of a single instant.
    for (const Shard &shard : m_shards) {
        std::lock_guard lock(shard.mutex);
        total += shard.currentBytes + shard.previousBytes;
    }
    return total;
}

} // namespace koutou
