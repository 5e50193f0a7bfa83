/*
 * Adds up the stored size of one learner's data in a single query.
 */
#include "UsageStore.h"

namespace koutou {

std::int64_t UsageStore::storedBytes(const std::string &userId)
{
    return m_db.read([&](SqlConnection &db) {
        // The numbered ?1 lets one bind serve all five subqueries. SUM over no rows is NULL, and
        // NULL in an addition makes the whole total NULL, so each part falls back to 0.
        Prepared sum(db,
                     "SELECT"
                     " (SELECT COALESCE(SUM(LENGTH(title) + LENGTH(text) + LENGTH(pictures) +"
                     " LENGTH(lines)), 0) FROM scenes WHERE owner = ?1)"
                     " + (SELECT COALESCE(SUM(LENGTH(record)), 0) FROM reports WHERE user_id = ?1)"
                     " + (SELECT COALESCE(SUM(LENGTH(pcm)), 0) FROM recordings WHERE user_id = ?1)"
                     " + (SELECT COALESCE(SUM(LENGTH(data)), 0) FROM photos WHERE user_id = ?1)"
                     " + (SELECT COALESCE(SUM(LENGTH(state)), 0) FROM conversations"
                     " WHERE user_id = ?1)");
        sum->bind(1, userId);
        sum->executeStep();
        return sum->getColumn(0).getInt64();
    });
}

} // namespace koutou
