#include "ListMarkStore.h"

namespace koutou {

ListMarks ListMarkStore::read(const std::string &userId, const std::vector<std::string> &scIds)
{
    // One statement per number of ids; pages are short.
    std::string among = "(";
    for (std::size_t i = 0; i < scIds.size(); ++i) {
        among += i == 0 ? "?" : ", ?";
    }
    among += ")";
    std::string sql = "SELECT 'u', user_id, 0 FROM users WHERE user_id = ? UNION ALL "
                      "SELECT 'd', value, 0 FROM seed_state WHERE key = 'digest'";
    if (!scIds.empty()) {
        sql += " UNION ALL SELECT 'f', sc_id, 0 FROM favorites WHERE user_id = ? AND sc_id IN " +
               among +
               " UNION ALL SELECT 'c', sc_id, times FROM practice_counts WHERE user_id = ? AND "
               "sc_id IN " +
               among;
    }
    return m_db.read([&](SqlConnection &db) {
        Prepared query(db, sql);
        int index = 1;
        query->bind(index++, userId);
        if (!scIds.empty()) {
            for (int part = 0; part < 2; ++part) {
                query->bind(index++, userId);
                for (const std::string &scId : scIds) {
                    query->bind(index++, scId);
                }
            }
        }
        ListMarks marks;
        while (query->executeStep()) {
            const std::string kind = query->getColumn(0).getString();
            if (kind == "u") {
                marks.learnerExists = true;
            } else if (kind == "d") {
                marks.seedDigest = query->getColumn(1).getString();
            } else if (kind == "f") {
                marks.favorites.insert(query->getColumn(1).getString());
            } else {
                marks.times[query->getColumn(1).getString()] = query->getColumn(2).getInt();
            }
        }
        return marks;
    });
}

} // namespace koutou
