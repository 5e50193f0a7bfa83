/*
 * Saves and looks up free-talk conversations per learner, through a database that the caller owns
 * and that must outlive the store.
 */
#pragma once

#include "Database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace koutou {

// Free-talk conversations by conversation id ("userId#seconds").
class ConversationStore
{
public:
    explicit ConversationStore(Database &db) : m_db(db) {}

    void save(const std::string &userId, const std::string &conversationId,
              const std::string &level, const nlohmann::json &state, std::int64_t now);
    // The same within a write that does more.
    static void save(SqlConnection &db, const std::string &userId,
                     const std::string &conversationId, const std::string &level,
                     const nlohmann::json &state, std::int64_t now);
    // Empty when this learner has no such conversation, also after a later save dropped it as idle
    // or past the limit.
    std::optional<nlohmann::json> find(const std::string &userId,
                                       const std::string &conversationId);

private:
    Database &m_db;
};

} // namespace koutou
