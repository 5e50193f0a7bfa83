/*
 * Keeps each free-talk conversation as one row holding its state as JSON text, replaced whole at
 * every save. Saving also trims: the state is cut to its newest entries before it is written, and
 * the learner's old conversations are dropped after it.
 */
#include "ConversationStore.h"

#include "DataBounds.h"

namespace koutou {

void ConversationStore::save(const std::string &userId, const std::string &conversationId,
                             const std::string &level, const nlohmann::json &state,
                             std::int64_t now)
{
    m_db.write([&](SqlConnection &db) { save(db, userId, conversationId, level, state, now); });
}

void ConversationStore::save(SqlConnection &db, const std::string &userId,
                             const std::string &conversationId, const std::string &level,
                             const nlohmann::json &state, std::int64_t now)
{
    Prepared store(db, "INSERT OR REPLACE INTO conversations "
                       "(user_id, conv_id, level, state, updated_at) VALUES (?, ?, ?, ?, ?)");
    store->bind(1, userId);
    store->bind(2, conversationId);
    store->bind(3, level);
    store->bind(4, data_bounds::boundedConversationState(state).dump());
    store->bind(5, now);
    store->exec();
    // Runs after the insert, so the row just saved counts among the newest, and in the same write,
    // so both take effect together.
    data_bounds::boundConversations(db, userId, now);
}

std::optional<nlohmann::json> ConversationStore::find(const std::string &userId,
                                                      const std::string &conversationId)
{
    return m_db.read([&](SqlConnection &db) -> std::optional<nlohmann::json> {
        Prepared query(db, "SELECT state FROM conversations WHERE user_id = ? AND conv_id = ?");
        query->bind(1, userId);
        query->bind(2, conversationId);
        if (!query->executeStep()) {
            return std::nullopt;
        }
        // Throws if the stored text is not valid JSON.
        return nlohmann::json::parse(query->getColumn(0).getString());
    });
}

} // namespace koutou
