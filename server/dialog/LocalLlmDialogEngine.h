#pragma once

#include "ChatModel.h"
#include "DialogEngine.h"

#include <functional>
#include <memory>

namespace koutou {

// Free talk written by a language model run inside the server: the
// teacher's next line answers what the learner said and asks one question
// about it, and the learner's likely answer becomes the hint. Every pair
// is checked (FreeTalkReplyCheck); a pair that fails, a busy or missing
// model, an empty answer, and every other operation are answered by the
// fallback engine, and each refusal is logged through `warn`. Thread-safe
// when the model and the fallback are.
class LocalLlmDialogEngine : public DialogEngine
{
public:
    using Warn = std::function<void(const std::string &)>;
    // Tokens of one turn the model may write.
    static constexpr int maxTokensPerTurn = 48;

    LocalLlmDialogEngine(std::shared_ptr<ChatModel> model, std::unique_ptr<DialogEngine> fallback,
                         Warn warn);

    EngineResult<std::string> answer(const std::string &prompt, const std::string &system) override;
    EngineResult<Exchange> firstExchange(const std::string &conversationId,
                                         const std::string &level) override;
    EngineResult<Exchange> nextExchange(const std::string &conversationId,
                                        const std::vector<std::string> &history,
                                        const std::string &learnerSaid, int learnerScore,
                                        const std::string &level) override;
    EngineResult<GeneratedScene> sceneFromTopic(const std::string &level,
                                                const std::string &topic) override;

    // The model's pair for the learner's answer, checked; failure names
    // why it was refused.
    EngineResult<Exchange> writtenExchange(const std::vector<std::string> &history,
                                           const std::string &learnerSaid,
                                           const std::string &level);

private:
    std::shared_ptr<ChatModel> m_model;
    std::unique_ptr<DialogEngine> m_fallback;
    Warn m_warn;
};

} // namespace koutou
