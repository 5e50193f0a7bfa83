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
    return m_db.read([&](SqlConnection &db) {
        std::set<std::string> result;
        Prepared query(db, "SELECT 1 FROM favorites WHERE user_id = ? AND sc_id = ?");
        for (const std::string &scId : scIds) {
            query->bind(1, userId);
            query->bind(2, scId);
            if (query->executeStep()) {
                result.insert(scId);
            }
            query->reset();
        }
        return result;
    });
}

} // namespace koutou
