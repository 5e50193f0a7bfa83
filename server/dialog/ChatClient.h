#pragma once

#include "EngineResult.h"
#include "LlmSettings.h"

#include <string>
#include <vector>

namespace koutou {

struct ChatMessage
{
    std::string role; // "system", "user" or "assistant"
    std::string content;
};

// One chat completion of an OpenAI-compatible endpoint over HTTP(S). Each
// call opens its own connection, so calls may run on several threads.
class ChatClient
{
public:
    static constexpr std::size_t maxReplyBytes = 256 * 1024;

    explicit ChatClient(LlmSettings settings);

    // The text of the model's first choice. wantJson asks the endpoint for a
    // JSON object as the reply.
    EngineResult<std::string> complete(const std::vector<ChatMessage> &messages,
                                       bool wantJson) const;

private:
    LlmSettings m_settings;
    EndpointUrl m_endpoint;
};

} // namespace koutou
