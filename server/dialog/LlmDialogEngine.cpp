/*
 * Builds chat messages for four dialogue operations, sends them to a language model over m_client,
 * and turns the reply into a typed result. Each operation goes through ask(), which completes the
 * chat, hands the text to the matching LlmReplies parser and logs a failure. ask() only reports
 * the failure; the operation itself then calls the same method on m_fallback with its original
 * arguments. The prompts here and the parsers in LlmReplies form one contract: the JSON field
 * names asked for are the ones the parsers look up, so both must change together.
 */
#include "LlmDialogEngine.h"

#include "FreeTalkPlanner.h"
#include "LlmReplies.h"

namespace koutou {

namespace {

// An empty level is described to the model as A1, so the prompt never has a gap where the level
// belongs. The fallback still receives the level as the caller gave it.
std::string learnerOf(const std::string &level)
{
    return "The learner is a Chinese speaker learning English at level " +
           (level.empty() ? std::string("A1") : level) +
           " (PreA is a beginner, then A1, A2, B1, B2, C1 and C2 of the CEFR). Use words and "
           "sentences that fit "
           "this level.";
}

// The names "teacher" and "suggestion" are the keys LlmReplies::exchange requires. Renaming one
// here alone would make every reply fail its check and send each exchange to the fallback.
const char *exchangeFormat()
{
    return "Reply with one JSON object and nothing else: {\"teacher\": your next line in English "
           "(one or two "
           "short sentences, ending with a question), \"suggestion\": a short answer in English "
           "the learner "
           "could give}.";
}

} // namespace

// Takes sole ownership of the fallback. Both the fallback and warn are used later without a check,
// so neither may be empty.
LlmDialogEngine::LlmDialogEngine(LlmSettings settings, std::unique_ptr<DialogEngine> fallback,
                                 Warn warn)
    : m_client(std::move(settings)), m_fallback(std::move(fallback)), m_warn(std::move(warn))
{
}

// T differs between operations and each has its own fallback method, so this helper returns the
// failure instead of choosing a substitute. The parser must accept the raw reply text and return
// an EngineResult<T>.
template<class T, class Parse>
EngineResult<T> LlmDialogEngine::ask(const char *operation,
                                     const std::vector<ChatMessage> &messages, bool wantJson,
                                     Parse parse)
{
    const auto content = m_client.complete(messages, wantJson);
    if (!content.ok) {
        m_warn(std::string("language model: ") + operation +
               " failed, the scripted engine answers: " + content.error);
        return EngineResult<T>::failure(content.error);
    }
    // A completed request is not yet a usable answer: the text must also pass the parser, and a
    // refusal there is logged with the parser's reason, apart from transport failures.
    auto parsed = parse(content.value);
    if (!parsed.ok) {
        m_warn(std::string("language model: ") + operation +
               " reply refused, the scripted engine answers: " + parsed.error);
    }
    return parsed;
}

EngineResult<std::string> LlmDialogEngine::answer(const std::string &prompt,
                                                  const std::string &system)
{
    // A blank prompt is the caller's error, so it fails here without asking the model or the
    // fallback, unlike a blank topic in sceneFromTopic.
    if (prompt.find_first_not_of(" \t\r\n") == std::string::npos) {
        return EngineResult<std::string>::failure("the prompt is empty");
    }
    // Only the first 8000 bytes of the prompt are sent, which bounds the request. The system text
    // is sent whole.
    const std::vector<ChatMessage> messages{
        {"system", system.empty()
                       ? "You are a friendly English teacher. Answer briefly and clearly."
                       : system},
        {"user", prompt.substr(0, 8000)}};
    auto result = ask<std::string>("answer", messages, false, &LlmReplies::answer);
    return result.ok ? result : m_fallback->answer(prompt, system);
}

// conversationId matters only to the fallback; the model is told nothing that identifies the
// conversation.
EngineResult<Exchange> LlmDialogEngine::firstExchange(const std::string &conversationId,
                                                      const std::string &level)
{
    const std::vector<ChatMessage> messages{
        {"system",
         "You are a friendly English teacher holding a free conversation with a learner. " +
             learnerOf(level) + " " + exchangeFormat()},
        {"user",
         "Greet the learner and start the conversation with a question about an everyday topic."}};
    auto result = ask<Exchange>("first exchange", messages, true, &LlmReplies::exchange);
    return result.ok ? result : m_fallback->firstExchange(conversationId, level);
}

EngineResult<Exchange> LlmDialogEngine::nextExchange(const std::string &conversationId,
                                                     const std::vector<std::string> &history,
                                                     const std::string &learnerSaid,
                                                     int learnerScore, const std::string &level)
{
    std::vector<ChatMessage> messages{
        {"system",
         "You are a friendly English teacher holding a free conversation with a learner. " +
             learnerOf(level) +
             " Follow up on what the learner said. If the learner's pronunciation score is below "
             "50 "
             "or the answer is empty, encourage them and ask again more simply. After four or five "
             "questions on one topic, move to a new topic. " +
             exchangeFormat()}};
    // The last 40 lines are enough to go on.
    const std::size_t from = history.size() > 40 ? history.size() - 40 : 0;
    // With 45 entries from is 5, so entries 5 to 44 are sent, oldest first; with 40 or fewer, all
    // are.
    for (std::size_t i = from; i < history.size(); ++i) {
        const std::string &entry = history[i];
        const std::size_t colon = entry.find(':');
        // The part before the first colon must equal teacherRole exactly for the entry to become
        // an assistant turn. Any other role, or an entry without a colon, is sent as a user turn,
        // in the latter case with its full text. Later colons stay part of what was said.
        const bool teacher = colon != std::string::npos &&
                             entry.compare(0, colon, FreeTalkPlanner::teacherRole) == 0;
        messages.push_back({teacher ? "assistant" : "user",
                            colon == std::string::npos ? entry : entry.substr(colon + 1)});
    }
    // The score reaches the model only through this last message, and the system prompt's rule
    // about scores below 50 depends on it. An empty learnerSaid still produces the message, with
    // empty quotes, which the same rule covers.
    messages.push_back({"user", "(The learner said \"" + learnerSaid + "\"; pronunciation score " +
                                    std::to_string(learnerScore) + " of 100.)"});
    auto result = ask<Exchange>("next exchange", messages, true, &LlmReplies::exchange);
    return result.ok ? result
                     : m_fallback->nextExchange(conversationId, history, learnerSaid, learnerScore,
                                                level);
}

EngineResult<GeneratedScene> LlmDialogEngine::sceneFromTopic(const std::string &level,
                                                             const std::string &topic)
{
    // A blank topic gives the model nothing to write about, so the fallback decides what to return
    // and nothing is logged.
    if (topic.find_first_not_of(" \t\r\n") == std::string::npos) {
        return m_fallback->sceneFromTopic(level, topic);
    }
    // The prompt asks for 6 to 12 lines while LlmReplies::scene accepts up to 20, so a model that
    // overshoots a little is still used.
    const std::vector<ChatMessage> messages{
        {"system", "You write role-play dialogs for practising spoken English. " +
                       learnerOf(level) +
                       " Reply with one JSON object and nothing else: {\"title\": a short Chinese "
                       "title, \"text\": "
                       "a one-sentence Chinese description, \"lines\": [{\"role\": a speaker's "
                       "name in English, "
                       "\"en\": the English line, \"cn\": its Chinese translation}, ...]} with 6 "
                       "to 12 lines, two "
                       "speakers taking turns; the first speaker is played by the teacher."},
        {"user", "Topic: " + topic.substr(0, 1000)}};
    auto result = ask<GeneratedScene>("scene by topic", messages, true, &LlmReplies::scene);
    return result.ok ? result : m_fallback->sceneFromTopic(level, topic);
}

} // namespace koutou
