/*
 * Deletes a learner's surplus rows and shortens a conversation's state. The deletes by number
 * share one pattern: the inner query sorts the candidates newest first, with rowid settling equal
 * times, and skips as many as may stay; LIMIT -1 sets no upper limit, so everything after those
 * goes. Recordings and photos that are still referred to are not candidates, so they neither use
 * up the allowance nor get deleted.
 */
#include "DataBounds.h"

#include "Database.h"

namespace koutou::data_bounds {

void boundRecordings(SqlConnection &db, const std::string &userId)
{
    // Reports name their recordings in their sentences' "voiceId".
    Prepared drop(db, "DELETE FROM recordings WHERE user_id = ?1 AND rowid IN ("
                      " SELECT rowid FROM recordings r WHERE r.user_id = ?1 AND NOT EXISTS ("
                      "  SELECT 1 FROM report_voices v"
                      "  WHERE v.user_id = ?1 AND v.voice_id = r.voice_id)"
                      " ORDER BY r.created_at DESC, r.rowid DESC LIMIT -1 OFFSET ?2)");
    drop->bind(1, userId);
    // With 503 loose recordings, the 3 oldest go.
    drop->bind(2, kLooseRecordings);
    drop->exec();
}

void boundPhotos(SqlConnection &db, const std::string &userId)
{
    // Own scenes keep their photos as references ("photos/<id>").
    Prepared drop(db, "DELETE FROM photos WHERE user_id = ?1 AND rowid IN ("
                      " SELECT rowid FROM photos p WHERE p.user_id = ?1 AND NOT EXISTS ("
                      "  SELECT 1 FROM scenes s, json_each(s.pictures) picture"
                      "  WHERE s.owner = ?1 AND picture.value = 'photos/' || p.photo_id)"
                      " ORDER BY p.created_at DESC, p.rowid DESC LIMIT -1 OFFSET ?2)");
    drop->bind(1, userId);
    drop->bind(2, kLoosePhotos);
    drop->exec();
}

void boundLevelTests(SqlConnection &db, const std::string &userId)
{
    Prepared drop(db, "DELETE FROM level_tests WHERE user_id = ?1 AND rowid IN ("
                      " SELECT rowid FROM level_tests WHERE user_id = ?1"
                      " ORDER BY created_at DESC, rowid DESC LIMIT -1 OFFSET ?2)");
    drop->bind(1, userId);
    drop->bind(2, kLevelTests);
    drop->exec();
}

void boundConversations(SqlConnection &db, const std::string &userId, std::int64_t now)
{
    Prepared idle(db, "DELETE FROM conversations WHERE user_id = ? AND updated_at < ?");
    idle->bind(1, userId);
    // A conversation last saved exactly a day ago still stays.
    idle->bind(2, now - kConversationIdleSeconds);
    idle->exec();
    Prepared many(db, "DELETE FROM conversations WHERE user_id = ?1 AND rowid IN ("
                      " SELECT rowid FROM conversations WHERE user_id = ?1"
                      " ORDER BY updated_at DESC, rowid DESC LIMIT -1 OFFSET ?2)");
    many->bind(1, userId);
    many->bind(2, kConversations);
    many->exec();
}

nlohmann::json boundedConversationState(const nlohmann::json &state)
{
    // Works on a copy; the caller's state keeps its full lists.
    nlohmann::json bounded = state;
    for (const char *key : {"exchanges", "answers"}) {
        const auto list = bounded.find(key);
        // A missing key, a value that is not an array and a short list are left as they are; on a
        // short list the end() - 100 below would fall before the start.
        if (list == bounded.end() || !list->is_array() ||
            list->size() <= std::size_t(kConversationExchanges)) {
            continue;
        }
        // Of 130 entries the first 30 go; entries are expected oldest first.
        list->erase(list->begin(), list->end() - kConversationExchanges);
    }
    return bounded;
}

} // namespace koutou::data_bounds
