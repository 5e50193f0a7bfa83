#pragma once

#include "EngineResult.h"

#include <string>
#include <vector>

namespace koutou {

// One turn of a chat: "system", "user" or "assistant", and its text.
struct ChatTurn
{
    std::string role;
    std::string text;
};

// What a chat model is asked to write: the next turns after `turns`, one
// for each role of `roles` in that order, each at most `maxTokens` tokens.
struct ChatRequest
{
    std::vector<ChatTurn> turns;
    // The first turns that are the same from call to call (a model may
    // keep its reading of them).
    std::size_t fixedTurns = 0;
    std::vector<std::string> roles;
    int maxTokens = 48;
    // Words the first written turn leans towards (what it answers), and
    // words it does not begin with.
    std::vector<std::string> echoWords;
    std::vector<std::string> avoidedOpenings;
};

// A language model that writes the next turns of a chat, run inside the
// server. Thread-safe.
class ChatModel
{
public:
    virtual ~ChatModel() = default;
    // Waits for the model to load; false when it cannot be used.
    virtual bool usable() = 0;
    // The turns asked for, written in one run. Fails when the model is busy
    // past its deadline, a turn does not end within its tokens, or the run
    // fails.
    virtual EngineResult<std::vector<std::string>> continueChat(const ChatRequest &request) = 0;
};

} // namespace koutou
