#pragma once

#include "Database.h"
#include "SceneStore.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace koutou {

// The scenes each learner has favorited, newest favorite first.
class FavoriteStore
{
public:
    explicit FavoriteStore(Database &db) : m_db(db) {}

    // Idempotent: favoriting twice keeps the first time.
    void set(const std::string &userId, const std::string &scId, bool favorite, std::int64_t now);
    // Which of the given scenes the learner has favorited.
    std::set<std::string> among(const std::string &userId, const std::vector<std::string> &scIds);

private:
    Database &m_db;
};

} // namespace koutou
