/*
 * Limits a user's writes of one kind in a sliding window by keeping a row for each accepted write.
 * Old rows are deleted first, so the count needs no time condition, and a new row is added only
 * when the count is under the limit.
 */
#include "WriteMarkStore.h"

namespace koutou {

bool WriteMarkStore::markIfUnder(const std::string &userId, const std::string &kind,
                                 std::int64_t now, std::int64_t since, int limit)
{
    return m_db.write([&](SqlConnection &db) {
        if (db.backend() == SqlConnection::Backend::PostgreSQL) {
            // One learner's marks of a kind are counted one write at a time.
            Prepared lock(db, "SELECT pg_advisory_xact_lock(hashtext(?))");
            lock->bind(1, userId + "\n" + kind);
            lock->executeStep();
        }
        // A mark exactly at `since` goes too: with since 100, one at 100 is dropped and one at 101
        // counts.
        Prepared drop(db, "DELETE FROM write_marks WHERE user_id = ? AND kind = ? AND at <= ?");
        drop->bind(1, userId);
        drop->bind(2, kind);
        drop->bind(3, since);
        drop->exec();
        Prepared count(db, "SELECT COUNT(*) FROM write_marks WHERE user_id = ? AND kind = ?");
        count->bind(1, userId);
        count->bind(2, kind);
        // A refused write leaves no mark, so repeated refusals do not lengthen the wait.
        if (count->executeStep() && count->getColumn(0).getInt64() >= limit) {
            return false;
        }
        Prepared mark(db, "INSERT INTO write_marks (user_id, kind, at) VALUES (?, ?, ?)");
        mark->bind(1, userId);
        mark->bind(2, kind);
        mark->bind(3, now);
        mark->exec();
        return true;
    });
}

} // namespace koutou
