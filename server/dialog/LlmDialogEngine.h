#pragma once

#include "ChatClient.h"
#include "DialogEngine.h"

#include <functional>
#include <memory>

namespace koutou {

// The dialogue engine backed by an OpenAI-compatible language model: each
// operation asks the model for a JSON answer and checks it strictly. Any
// failure (no connection, an error status, a timeout, a reply that does not
// fit) is logged and answered by the fallback engine instead, so the learner
// always gets a line. Thread-safe when the fallback is.
class LlmDialogEngine : public DialogEngine
{
public:
    using Warn = std::function<void(const std::string &)>;

    LlmDialogEngine(LlmSettings settings, std::unique_ptr<DialogEngine> fallback, Warn warn);

    EngineResult<std::string> answer(const std::string &prompt, const std::string &system) override;
    EngineResult<Exchange> firstExchange(const std::string &conversationId,
                                         const std::string &level) override;
    EngineResult<Exchange> nextExchange(const std::string &conversationId,
                                        const std::vector<std::string> &history,
                                        const std::string &learnerSaid, int learnerScore,
                                        const std::string &level) override;
    EngineResult<GeneratedScene> sceneFromTopic(const std::string &level,
                                                const std::string &topic) override;

private:
    template<class T, class Parse>
    EngineResult<T> ask(const char *operation, const std::vector<ChatMessage> &messages,
                        bool wantJson, Parse parse);

    ChatClient m_client;
    std::unique_ptr<DialogEngine> m_fallback;
    Warn m_warn;
};

} // namespace koutou
