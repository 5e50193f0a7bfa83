/*
 * Uses a model run through ChatModel to write the next pair of free talk lines, and passes
 * everything else straight to the fallback engine. nextExchange asks writtenExchange for a pair;
 * that method builds the request, tidies both turns and has FreeTalkReplyCheck judge them. Any
 * failure comes back as a reason, which nextExchange logs before it calls the fallback with the
 * untouched arguments. The teacher's line and the suggestion are accepted or refused together, so
 * a model line is never paired with a scripted one.
 */
#include "LocalLlmDialogEngine.h"

#include "FreeTalkPlanner.h"
#include "FreeTalkPrompt.h"
#include "FreeTalkReplyCheck.h"

namespace koutou {

// model may be null, as writtenExchange tests for that, but the fallback and warn are used
// unchecked and must be set.
LocalLlmDialogEngine::LocalLlmDialogEngine(std::shared_ptr<ChatModel> model,
                                           std::unique_ptr<DialogEngine> fallback, Warn warn)
    : m_model(std::move(model)), m_fallback(std::move(fallback)), m_warn(std::move(warn))
{
}

EngineResult<std::string> LocalLlmDialogEngine::answer(const std::string &prompt,
                                                       const std::string &system)
{
    return m_fallback->answer(prompt, system);
}

EngineResult<Exchange> LocalLlmDialogEngine::firstExchange(const std::string &conversationId,
                                                           const std::string &level)
{
    // The opening question needs nothing heard: the catalogue's, at once.
    return m_fallback->firstExchange(conversationId, level);
}

// Neither logs nor falls back itself, so a caller can use it to see exactly why a pair was
// refused.
EngineResult<Exchange>
LocalLlmDialogEngine::writtenExchange(const std::vector<std::string> &history,
                                      const std::string &learnerSaid, const std::string &level)
{
    using Result = EngineResult<Exchange>;
    const std::string said = FreeTalkReplyCheck::tidy(learnerSaid);
    // Tested before the model, so silence or bare punctuation costs no generation: "..." holds no
    // words and fails here.
    if (FreeTalkReplyCheck::wordsOf(said).empty()) {
        return Result::failure("nothing was heard");
    }
    if (!m_model || !m_model->usable()) {
        return Result::failure("the model cannot be used");
    }
    ChatRequest request;
    request.turns = FreeTalkPrompt::next(history, said, level);
    request.fixedTurns = FreeTalkPrompt::fixedTurns;
    // One request yields two turns: the teacher's line as assistant, then the learner's likely
    // reply as user. This order fixes what written.value[0] and [1] mean below.
    request.roles = {"assistant", "user"};
    request.maxTokens = maxTokensPerTurn;
    request.echoWords = FreeTalkPrompt::echoWords(said);
    request.avoidedOpenings = FreeTalkPrompt::emptyOpenings();
    const auto written = m_model->continueChat(request);
    if (!written.ok) {
        return Result::failure(written.error);
    }
    // Both turns are indexed next, so any other count must be refused here.
    if (written.value.size() != 2) {
        return Result::failure("the model wrote " + std::to_string(written.value.size()) +
                               " turns");
    }
    const std::string teacher =
        FreeTalkReplyCheck::firstAndQuestion(FreeTalkReplyCheck::tidy(written.value[0]));
    const std::string suggestion = FreeTalkReplyCheck::tidy(written.value[1]);
    std::string previous;
    const std::string teacherPrefix = std::string(FreeTalkPlanner::teacherRole) + ":";
    // Searches backwards for the latest teacher line, which the check compares the new one
    // against. The colon in the prefix keeps a longer role name with the same beginning from
    // matching. Without any teacher line previous stays empty.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (it->rfind(teacherPrefix, 0) == 0) {
            previous = it->substr(teacherPrefix.size());
            break;
        }
    }
    // said goes along so that a long word the learner used is not held against the line. The
    // reason returned quotes the refused text, which puts it in the log.
    if (std::string why = FreeTalkReplyCheck::teacherLineProblem(teacher, level, said, previous);
        !why.empty()) {
        return Result::failure("teacher line \"" + teacher + "\": " + why);
    }
    if (std::string why = FreeTalkReplyCheck::suggestionProblem(suggestion, level, said);
        !why.empty()) {
        return Result::failure("suggested answer \"" + suggestion + "\": " + why);
    }
    return Result::success(Exchange{{FreeTalkPlanner::teacherRole, teacher},
                                    {FreeTalkPlanner::learnerRole, suggestion}});
}

// learnerScore plays no part in the model's request; only the fallback receives it.
EngineResult<Exchange> LocalLlmDialogEngine::nextExchange(const std::string &conversationId,
                                                          const std::vector<std::string> &history,
                                                          const std::string &learnerSaid,
                                                          int learnerScore,
                                                          const std::string &level)
{
    auto written = writtenExchange(history, learnerSaid, level);
    if (written.ok) {
        return written;
    }
    // Reached for every kind of failure, including an empty answer or a missing model, so those
    // show up in the log as well as refused lines.
    m_warn("language model: next exchange refused, the scripted engine answers: " + written.error);
    return m_fallback->nextExchange(conversationId, history, learnerSaid, learnerScore, level);
}

EngineResult<GeneratedScene> LocalLlmDialogEngine::sceneFromTopic(const std::string &level,
                                                                  const std::string &topic)
{
    return m_fallback->sceneFromTopic(level, topic);
}

} // namespace koutou
