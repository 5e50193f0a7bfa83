#include "ListMarkStore.h"

namespace koutou {

ListMarks ListMarkStore::read(const std::string &userId, const std::vector<std::string> &scIds)
{
    // The learner's favourites and practice counts are few (one row per scene
    // at most): read whole by the learner's index, then kept for the page's
    // scenes. One statement of one text for any page, with three values bound.
    static const std::string sql =
        "SELECT 'u', user_id, 0 FROM users WHERE user_id = ? "
        "UNION ALL SELECT 'd', value, 0 FROM seed_state WHERE key = 'digest' "
        "UNION ALL SELECT 'f', sc_id, 0 FROM favorites WHERE user_id = ? "
        "UNION ALL SELECT 'c', sc_id, times FROM practice_counts WHERE user_id = ?";
    const std::set<std::string> page(scIds.begin(), scIds.end());
    return m_db.read([&](SqlConnection &db) {
        Prepared query(db, sql);
        for (int index = 1; index <= 3; ++index) {
            query->bind(index, userId);
        }
        ListMarks marks;
        while (query->executeStep()) {
            const std::string kind = query->getColumn(0).getString();
            if (kind == "u") {
                marks.learnerExists = true;
            } else if (kind == "d") {
                marks.seedDigest = query->getColumn(1).getString();
            } else if (std::string scId = query->getColumn(1).getString(); page.count(scId) > 0) {
                if (kind == "f") {
                    marks.favorites.insert(std::move(scId));
                } else {
                    marks.times[std::move(scId)] = query->getColumn(2).getInt();
                }
            }
        }
        return marks;
    });
}

} // namespace koutou
