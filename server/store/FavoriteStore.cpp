/*
 * Keeps a learner's favorite scenes as rows that exist or do not, so setting a favorite inserts
 * one and clearing it deletes one. Lookups take a list of scene ids and answer with the subset
 * that is favorited.
 */
#include "FavoriteStore.h"

namespace koutou {

void FavoriteStore::set(const std::string &userId, const std::string &scId, bool favorite,
                        std::int64_t now)
{
    m_db.write([&](SqlConnection &db) {
        if (favorite) {
            Prepared insert(db, "INSERT OR IGNORE INTO favorites (user_id, sc_id, created_at) "
                                "VALUES (?, ?, ?)");
            insert->bind(1, userId);
            insert->bind(2, scId);
            insert->bind(3, now);
            insert->exec();
        } else {
            // Deleting a favorite that is not there changes nothing.
            Prepared remove(db, "DELETE FROM favorites WHERE user_id = ? AND sc_id = ?");
            remove->bind(1, userId);
            remove->bind(2, scId);
            remove->exec();
        }
    });
}

std::set<std::string> FavoriteStore::among(const std::string &userId,
                                           const std::vector<std::string> &scIds)
{
    std::set<std::string> result;
    // The SQL below starts with one placeholder, so an empty list would leave it unbound.
    if (scIds.empty()) {
        return result;
    }
    return m_db.read([&](SqlConnection &db) {
        // One statement (one read of the file) per number of ids; pages are short.
        std::string sql = "SELECT sc_id FROM favorites WHERE user_id = ? AND sc_id IN (?";
        for (std::size_t i = 1; i < scIds.size(); ++i) {
            sql += ", ?";
        }
        sql += ")";
        Prepared query(db, sql);
        query->bind(1, userId);
        for (std::size_t i = 0; i < scIds.size(); ++i) {
            // Parameter 1 is the learner, so three ids fill "IN (?, ?, ?)" as parameters 2 to 4.
            query->bind(static_cast<int>(i + 2), scIds[i]);
        }
        while (query->executeStep()) {
            result.insert(query->getColumn(0).getString());
        }
        return result;
    });
}

} // namespace koutou
