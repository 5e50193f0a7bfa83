/*
 * Stores the recording and then the conversation over the same connection within one write call,
 * both with the answer's time.
 */
#include "FreeTalkTurns.h"

namespace koutou {

void recordFreeTalkAnswer(Stores &stores, const FreeTalkAnswer &answer)
{
    stores.database.write([&](SqlConnection &db) {
        RecordingStore::put(db, answer.userId, answer.voiceId, answer.recording, answer.now);
        ConversationStore::save(db, answer.userId, answer.conversationId, answer.level,
                                answer.state, answer.now);
    });
}

} // namespace koutou
