#pragma once

#include "DialogEngine.h"
#include "DialogMaterial.h"
#include "FreeTalkCatalogue.h"
#include "FreeTalkPlanner.h"
#include "TopicKeywords.h"
#include "TopicSceneWriter.h"

namespace koutou {

struct SeedData;

// The dialogue engine of the server without a language model: scenes by
// topic from the seed conversations, free talk from the question catalogue,
// and short answers from both. Deterministic; thread-safe (read only after
// construction).
class ScriptedDialogEngine : public DialogEngine
{
public:
    static constexpr std::size_t maxPromptBytes = 8000;

    explicit ScriptedDialogEngine(const SeedData &seed);
    explicit ScriptedDialogEngine(DialogMaterial material);

    EngineResult<std::string> answer(const std::string &prompt, const std::string &system) override;
    EngineResult<Exchange> firstExchange(const std::string &conversationId,
                                         const std::string &level) override;
    EngineResult<Exchange> nextExchange(const std::string &conversationId,
                                        const std::vector<std::string> &history,
                                        const std::string &learnerSaid, int learnerScore,
                                        const std::string &level) override;
    EngineResult<GeneratedScene> sceneFromTopic(const std::string &level,
                                                const std::string &topic) override;

    const DialogMaterial &material() const { return m_material; }

private:
    DialogMaterial m_material;
    TopicKeywords::ChineseIndex m_chinese;
    TopicSceneWriter m_scenes;
    FreeTalkPlanner m_freeTalk;
};

} // namespace koutou
