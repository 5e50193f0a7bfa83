#pragma once

#include "Stores.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace koutou {

// One answer of a free talk: the learner's recording under its voice id and
// the conversation's state after it.
struct FreeTalkAnswer
{
    std::string userId;
    std::string conversationId;
    std::string level;
    std::string voiceId;
    const std::vector<std::uint8_t> &recording;
    const nlohmann::json &state;
    std::int64_t now = 0;
};

// Keeps the answer's recording and the conversation's next step together in
// one transaction, so a conversation never points at a recording that is not
// there.
void recordFreeTalkAnswer(Stores &stores, const FreeTalkAnswer &answer);

} // namespace koutou
