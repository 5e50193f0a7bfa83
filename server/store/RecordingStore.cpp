#include "RecordingStore.h"

#include "DataBounds.h"

namespace koutou {

void RecordingStore::put(const std::string &userId, const std::string &voiceId,
                         const std::vector<std::uint8_t> &pcm, std::int64_t now)
{
    m_db.write([&](SqlConnection &db) { put(db, userId, voiceId, pcm, now); });
}

void RecordingStore::put(SqlConnection &db, const std::string &userId, const std::string &voiceId,
                         const std::vector<std::uint8_t> &pcm, std::int64_t now)
{
    Prepared store(db, "INSERT OR REPLACE INTO recordings (user_id, voice_id, pcm, created_at) "
                       "VALUES (?, ?, ?, ?)");
    store->bind(1, userId);
    store->bind(2, voiceId);
    store->bind(3, pcm.data(), static_cast<int>(pcm.size()));
    store->bind(4, now);
    store->exec();
    data_bounds::boundRecordings(db, userId);
}

std::optional<std::vector<std::uint8_t>> RecordingStore::get(const std::string &userId,
                                                             const std::string &voiceId)
{
    return m_db.read([&](SqlConnection &db) -> std::optional<std::vector<std::uint8_t>> {
        Prepared query(db, "SELECT pcm FROM recordings WHERE user_id = ? AND voice_id = ?");
        query->bind(1, userId);
        query->bind(2, voiceId);
        if (!query->executeStep()) {
            return std::nullopt;
        }
        return query->getColumn(0).getBlob();
    });
}

} // namespace koutou
