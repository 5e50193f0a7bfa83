#include "LevelTestStore.h"

#include "DataBounds.h"

namespace koutou {

using nlohmann::json;

std::vector<StoredTestItem> LevelTestStore::items()
{
    return m_db.read([](SqlConnection &db) {
        Prepared query(db, "SELECT item_id, level, item FROM test_items ORDER BY ord");
        std::vector<StoredTestItem> result;
        while (query->executeStep()) {
            result.push_back({query->getColumn(0).getString(), query->getColumn(1).getString(),
                              json::parse(query->getColumn(2).getString())});
        }
        return result;
    });
}

void LevelTestStore::create(const std::string &testId, const std::string &userId, const json &state,
                            std::int64_t now)
{
    m_db.write([&](SqlConnection &db) {
        Prepared insert(db, "INSERT INTO level_tests (test_id, user_id, state, created_at) "
                            "VALUES (?, ?, ?, ?)");
        insert->bind(1, testId);
        insert->bind(2, userId);
        insert->bind(3, state.dump());
        insert->bind(4, now);
        insert->exec();
        data_bounds::boundLevelTests(db, userId);
    });
}

std::optional<json> LevelTestStore::update(const std::string &testId, const std::string &userId,
                                           const std::function<json(const json &)> &change)
{
    return m_db.write([&](SqlConnection &db) -> std::optional<json> {
        Prepared query(db, "SELECT state FROM level_tests WHERE test_id = ? AND user_id = ? "
                           "/*FOR UPDATE*/");
        query->bind(1, testId);
        query->bind(2, userId);
        if (!query->executeStep()) {
            return std::nullopt;
        }
        json next = change(json::parse(query->getColumn(0).getString()));
        query->reset();
        Prepared store(db, "UPDATE level_tests SET state = ? WHERE test_id = ?");
        store->bind(1, next.dump());
        store->bind(2, testId);
        store->exec();
        return next;
    });
}

void LevelTestStore::replaceItems(SqlConnection &db, const std::vector<StoredTestItem> &items)
{
    db.exec("DELETE FROM test_items");
    Prepared insert(db, "INSERT INTO test_items (item_id, level, ord, item) VALUES (?, ?, ?, ?)");
    int order = 0;
    for (const StoredTestItem &item : items) {
        insert->bind(1, item.itemId);
        insert->bind(2, item.level);
        insert->bind(3, order++);
        insert->bind(4, item.item.dump());
        insert->exec();
        insert->reset();
    }
}

} // namespace koutou
