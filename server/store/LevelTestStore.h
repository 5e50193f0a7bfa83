#pragma once

#include "Database.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace koutou {

struct StoredTestItem
{
    std::string itemId;
    std::string level;
    nlohmann::json item; // as sent to the app, without "seq"
};

// The placement-test items of the seed and the learners' test sessions.
class LevelTestStore
{
public:
    explicit LevelTestStore(Database &db) : m_db(db) {}

    std::vector<StoredTestItem> items();
    void create(const std::string &testId, const std::string &userId, const nlohmann::json &state,
                std::int64_t now);
    // Reads the session, lets change compute its next state and stores it,
    // all in one transaction. nullopt when the session is unknown or another
    // learner's. change may throw to leave the session as it was.
    std::optional<nlohmann::json>
    update(const std::string &testId, const std::string &userId,
           const std::function<nlohmann::json(const nlohmann::json &)> &change);

    // Within a write (seed import).
    static void replaceItems(SqlConnection &db, const std::vector<StoredTestItem> &items);

private:
    Database &m_db;
};

} // namespace koutou
