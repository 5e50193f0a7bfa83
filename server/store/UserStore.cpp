/*
 * Reads and changes the rows of the users table, and removes a learner together with the rows that
 * belong to them in other tables. Each public method runs as one read or one write on the
 * database, except the static insertIfAbsent, which joins a write its caller has already opened,
 * as findOrCreate and the seed import do.
 */
#include "UserStore.h"

namespace koutou {
namespace {

std::optional<User> selectUser(SqlConnection &db, const std::string &userId)
{
    Prepared query(db, "SELECT user_id, nickname, level, speed, is_tested, created_at "
                       "FROM users WHERE user_id = ?");
    query->bind(1, userId);
    if (!query->executeStep()) {
        return std::nullopt;
    }
    // User is filled by position, so the SELECT list and the fields of User must keep the same
    // order.
    return User{query->getColumn(0).getString(),   query->getColumn(1).getString(),
                query->getColumn(2).getString(),   query->getColumn(3).getString(),
                query->getColumn(4).getInt() != 0, query->getColumn(5).getInt64()};
}

} // namespace

std::optional<User> UserStore::find(const std::string &userId)
{
    return m_db.read([&](SqlConnection &db) { return selectUser(db, userId); });
}

bool UserStore::exists(const std::string &userId)
{
    return find(userId).has_value();
}

bool UserStore::insertIfAbsent(SqlConnection &db, const User &fresh)
{
    Prepared insert(db, "INSERT OR IGNORE INTO users "
                        "(user_id, nickname, level, speed, is_tested, created_at) "
                        "VALUES (?, ?, ?, ?, ?, ?)");
    insert->bind(1, fresh.userId);
    insert->bind(2, fresh.nickname);
    insert->bind(3, fresh.level);
    insert->bind(4, fresh.speed);
    insert->bind(5, fresh.isTested ? 1 : 0);
    insert->bind(6, fresh.createdAt);
    // An ignored insert changes no row, so 1 means stored now and 0 means skipped, with the
    // existing row left as it was.
    return insert->exec() == 1;
}

User UserStore::findOrCreate(const User &fresh)
{
    return m_db.write([&](SqlConnection &db) {
        insertIfAbsent(db, fresh);
        // Read back within the same write, since for a known id the stored profile counts and the
        // values in fresh are dropped.
        return *selectUser(db, fresh.userId);
    });
}

bool UserStore::updateNickname(const std::string &userId, const std::string &nickname)
{
    return m_db.write([&](SqlConnection &db) {
        Prepared update(db, "UPDATE users SET nickname = ? WHERE user_id = ?");
        update->bind(1, nickname);
        update->bind(2, userId);
        // Rows matched by the WHERE are counted even if the nickname is the same as before, so
        // false means an unknown user, not an unchanged name.
        return update->exec() == 1;
    });
}

bool UserStore::updateSettings(const std::string &userId, const std::string &level,
                               const std::string &speed, std::optional<bool> isTested)
{
    return m_db.write([&](SqlConnection &db) {
        Prepared update(db, "UPDATE users SET level = ?, speed = ?, "
                            "is_tested = COALESCE(?, is_tested) WHERE user_id = ?");
        update->bind(1, level);
        update->bind(2, speed);
        if (isTested) {
            update->bind(3, *isTested ? 1 : 0);
        } else {
            // Binds NULL, so COALESCE keeps the stored flag: with 1 stored, nullopt leaves 1 while
            // an explicit false writes 0.
            update->bind(3);
        }
        update->bind(4, userId);
        return update->exec() == 1;
    });
}

bool UserStore::deleteWithAllData(const std::string &userId)
{
    return m_db.write([&](SqlConnection &db) {
        // Each statement takes exactly one parameter, the user id, which is also the phone number
        // in verify_codes. Order matters at the end: the favorites of others are found through the
        // learner's scenes, so they must go before the scenes do.
        static const char *const kOwnedRows[] = {
            "DELETE FROM favorites WHERE user_id = ?",
            "DELETE FROM reports WHERE user_id = ?",
            "DELETE FROM recordings WHERE user_id = ?",
            "DELETE FROM course_states WHERE user_id = ?",
            "DELETE FROM practice_counts WHERE user_id = ?",
            "DELETE FROM report_voices WHERE user_id = ?",
            "DELETE FROM level_tests WHERE user_id = ?",
            "DELETE FROM conversations WHERE user_id = ?",
            "DELETE FROM photos WHERE user_id = ?",
            "DELETE FROM verify_codes WHERE phone = ?",
            // Favorites of other learners on this learner's scenes go too.
            "DELETE FROM favorites WHERE sc_id IN (SELECT sc_id FROM scenes WHERE owner = ?)",
            "DELETE FROM scenes WHERE owner = ?",
        };
        for (const char *sql : kOwnedRows) {
            Prepared statement(db, sql);
            statement->bind(1, userId);
            statement->exec();
        }
        Prepared remove(db, "DELETE FROM users WHERE user_id = ?");
        remove->bind(1, userId);
        // Only the users row decides the result; the deletes above run for an unknown id as well.
        return remove->exec() == 1;
    });
}

} // namespace koutou
