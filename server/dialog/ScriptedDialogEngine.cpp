/*
 * Picks replies, free-talk turns and topic scenes by comparing words with fixed material.
 * Construction indexes the material first, then builds the glossary index, the scene writer and
 * the free-talk planner, which read it. A prompt passes through ever looser matches: the same seed
 * line, a free-talk question, a seed line with stems in common, and at last a stock sentence.
 * Exchanges and scenes are left to the planner and the writer.
 */
#include "ScriptedDialogEngine.h"

#include "Glossary.h"
#include "TextNormaliser.h"

#include <set>

namespace koutou {

namespace {

// Takes the material by value and hands it back indexed, so that index() has run before the
// initialiser list builds the members that read m_material.
DialogMaterial indexed(DialogMaterial material)
{
    material.index();
    return material;
}

} // namespace

ScriptedDialogEngine::ScriptedDialogEngine(const SeedData &seed)
    : ScriptedDialogEngine(DialogMaterial::fromSeed(seed))
{
}

// The scene writer keeps references to m_material and m_chinese, so both must stay declared ahead
// of m_scenes.
ScriptedDialogEngine::ScriptedDialogEngine(DialogMaterial material)
    : m_material(indexed(std::move(material))),
      m_chinese(TopicKeywords::ChineseIndex::of(Glossary::builtIn())),
      m_scenes(m_material, m_chinese), m_freeTalk(FreeTalkCatalogue::builtIn(), m_material)
{
}

EngineResult<std::string> ScriptedDialogEngine::answer(const std::string &prompt,
                                                       const std::string & /*system*/)
{
    if (prompt.find_first_not_of(" \t\r\n") == std::string::npos) {
        return EngineResult<std::string>::failure("the prompt is empty");
    }
    const std::string text = prompt.substr(0, std::min(prompt.size(), maxPromptBytes));
    // A line of a seed conversation is answered with the line that follows it.
    const std::string key = TextNormaliser::key(text);
    for (const MaterialScene &scene : m_material.scenes) {
        // The bound i + 1 leaves out the last line of a scene, which has no reply, and passes over
        // an empty scene without wrapping the unsigned size.
        for (std::size_t i = 0; i + 1 < scene.lines.size(); ++i) {
            if (TextNormaliser::key(scene.lines[i].en) == key) {
                return EngineResult<std::string>::success(scene.lines[i + 1].en);
            }
        }
    }
    // Else the suggested answer of the free-talk question nearest to it.
    const TopicKeywords keywords(text, m_chinese);
    const std::string *best = nullptr;
    std::size_t bestShared = 0;
    for (const auto &topic : FreeTalkCatalogue::builtIn().topics) {
        for (const auto &question : topic.questions) {
            std::size_t shared = 0;
            // A set, so a word repeated in the question counts once; the keywords are distinct
            // too, which makes shared the number of stems in common.
            std::set<std::string> stems;
            for (const std::string &stem : TopicKeywords::stemsOf(question.question)) {
                stems.insert(stem);
            }
            for (const std::string &word : keywords.english()) {
                shared += stems.count(word);
            }
            if (shared > bestShared) {
                bestShared = shared;
                best = &question.answer;
            }
        }
    }
    // One shared stem is weak evidence: such a question stays in best while the seed lines get a
    // chance to share two.
    if (best != nullptr && bestShared >= 2) {
        return EngineResult<std::string>::success(*best);
    }
    // Else the reply to the seed line that shares most words with it.
    const PracticeLine *reply = nullptr;
    bestShared = 0;
    for (const MaterialScene &scene : m_material.scenes) {
        for (std::size_t i = 0; i + 1 < scene.lines.size(); ++i) {
            std::size_t shared = 0;
            std::set<std::string> stems;
            for (const std::string &stem : TopicKeywords::stemsOf(scene.lines[i].en)) {
                stems.insert(stem);
            }
            for (const std::string &word : keywords.english()) {
                shared += stems.count(word);
            }
            // Strictly greater, so on a tie the earlier line keeps its place.
            if (shared > bestShared) {
                bestShared = shared;
                reply = &scene.lines[i + 1];
            }
        }
    }
    if (reply != nullptr && bestShared >= 2) {
        return EngineResult<std::string>::success(reply->en);
    }
    // Here best shares exactly one stem with the prompt, as two or more have already returned
    // above.
    if (best != nullptr) {
        return EngineResult<std::string>::success(*best);
    }
    return EngineResult<std::string>::success(
        "That's a good question. Could you tell me a little more about it?");
}

EngineResult<Exchange> ScriptedDialogEngine::firstExchange(const std::string &conversationId,
                                                           const std::string &level)
{
    return EngineResult<Exchange>::success(m_freeTalk.first(conversationId, level));
}

EngineResult<Exchange> ScriptedDialogEngine::nextExchange(const std::string &conversationId,
                                                          const std::vector<std::string> &history,
                                                          const std::string &learnerSaid,
                                                          int learnerScore,
                                                          const std::string &level)
{
    return EngineResult<Exchange>::success(
        m_freeTalk.next(conversationId, history, learnerSaid, learnerScore, level));
}

EngineResult<GeneratedScene> ScriptedDialogEngine::sceneFromTopic(const std::string &level,
                                                                  const std::string &topic)
{
    return EngineResult<GeneratedScene>::success(m_scenes.write(level, topic));
}

} // namespace koutou
