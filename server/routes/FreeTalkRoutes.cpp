/*
 * Runs a spoken conversation over two paths. The first asks the dialog engine for an opening
 * exchange and saves it as the conversation's state; the second takes a recorded answer, has it
 * scored, asks for the next exchange and adds both to that state. The state is JSON with
 * "pairIndex", "exchanges" and "answers", found again by user and by the conversation id cut out
 * of the voice id. It is stored only after the engine calls have succeeded, so a failed turn
 * leaves the stored conversation as it was.
 */
#include "AudioInput.h"
#include "BodyLimits.h"
#include "EngineErrors.h"
#include "FreeTalkTurns.h"
#include "Routes.h"

namespace koutou {

using nlohmann::json;

namespace {

// Gives [[teacher first, second], [learner first, second]]. The order matters beyond the reply:
// getNextQAPair reads the learner's role and hint from the stored exchange by position, at (1, 0)
// and (1, 1).
json exchangeJson(const Exchange &exchange)
{
    return json::array({json::array({exchange.teacher.first, exchange.teacher.second}),
                        json::array({exchange.learner.first, exchange.learner.second})});
}

// The learner's level as sent, or the stored one when the text is no level.
std::string levelOf(RouteContext &context, const RequestBody &body, const User &user)
{
    const std::string level = body.nullableText("userLevel", {32, true, false});
    return context.isLevel(level) ? level : user.level;
}

// A free-talk voice id is "<conversation id>#<pair>#<seconds>#<letter>", the
// conversation id itself being "<userId>#<seconds>".
std::string conversationOf(const std::string &voiceId)
{
    // Cuts three parts off the back, so a '#' within the conversation id does no harm. For
    // "u1#100#2#105#a" end moves from 14 to 12, 8 and 6, which leaves "u1#100". An empty id, too
    // few '#' or nothing before the third one is a bad request.
    std::size_t end = voiceId.size();
    for (int part = 0; part < 3; ++part) {
        end = end == 0 ? std::string::npos : voiceId.rfind('#', end - 1);
        if (end == std::string::npos || end == 0) {
            throw badRequest("参数 voiceId 格式错误");
        }
    }
    return voiceId.substr(0, end);
}

} // namespace

void addFreeTalkRoutes(Router &router, RouteContext &context)
{
    router.post("/logic/api/getFirstQAPair", ErrorKey::ErrorMsg, {{"firstPair", json::array()}},
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    const std::string conversationId = body.text("requestId");
                    const std::string level = levelOf(context, body, user);
                    if (!context.engines.dialog) {
                        throw engineUnavailable("自由对话");
                    }
                    auto exchange = context.engines.dialog->firstExchange(conversationId, level);
                    if (!exchange.ok) {
                        throw engineFailed("自由对话", exchange.error);
                    }
                    const json pair = exchangeJson(exchange.value);
                    // pairIndex is the index of the last exchange, and answers holds one entry
                    // fewer than exchanges, as the newest exchange is still unanswered.
                    // getNextQAPair keeps both rules by adding one to each per turn.
                    const json state{{"pairIndex", 0},
                                     {"exchanges", json::array({pair})},
                                     {"answers", json::array()}};
                    context.stores.conversations.save(user.userId, conversationId, level, state,
                                                      context.now());
                    return json{{"firstPair", pair}};
                });

    // Recognises and scores the learner's answer, keeps its recording, and
    // lets the dialog engine decide the next exchange.
    router.post(
        "/logic/api/getNextQAPair", ErrorKey::ErrorMsg,
        {{"nextQA", json::array()}, {"evalResult", emptyEvaluationJson()}},
        [&context](const RequestBody &body, const HttpRequest &) {
            const User user = context.requireUser(body);
            const std::string voiceId = body.text("voiceId");
            const std::string conversationId = conversationOf(voiceId);
            const std::string level = levelOf(context, body, user);
            const json &historyValue = body.array("history", 1000);
            std::vector<std::string> history;
            for (const json &entry : historyValue) {
                // Tested before get(), which would throw the JSON library's own type error instead
                // of a bad request.
                if (!entry.is_string()) {
                    throw badRequest("参数 history 类型错误");
                }
                history.push_back(entry.get<std::string>());
                checkText(history.back(), TextRule::text(4000), "history");
            }
            const Recording recording = Recording::read(body, "audioData");
            // The user is part of the lookup, so a voice id naming a conversation does not select
            // it by itself.
            auto state = context.stores.conversations.find(user.userId, conversationId);
            if (!state) {
                throw notFound("对话不存在");
            }
            // Only the dialog engine and the scorer are required. The recognizer is handed to the
            // scorer below as a pointer that may be null.
            if (!context.engines.dialog || !context.engines.scorer) {
                throw engineUnavailable("自由对话");
            }
            // Placed after the checks above and before the engine calls, so a request already
            // refused does not reach the allowance.
            context.writes.admit(user.userId, WriteAllowance::Kind::recording,
                                 recording.bytes.size());
            // The last exchange is the one being answered. current refers into the state's array,
            // which may move when the next exchange is appended, so role and hint are copied out
            // now.
            const json &current = state->at("exchanges").back();
            const std::string learnerRole = current.at(1).at(0).get<std::string>();
            const std::string hint = current.at(1).at(1).get<std::string>();

            // Scored as a reading of what was heard (of the hint when nothing was).
            auto evaluation = context.engines.scorer->evaluateSaid(
                recording.samples, context.engines.recognizer.get(), hint);
            if (!evaluation.ok) {
                throw engineFailed("语音评测", evaluation.error);
            }
            const std::string said = evaluation.value.text;

            // The history comes from the client without this answer; it is added as "role:text" so
            // that the dialog engine sees it as the latest line.
            history.push_back(learnerRole + ":" + said);
            auto next = context.engines.dialog->nextExchange(conversationId, history, said,
                                                             evaluation.value.total, level);
            if (!next.ok) {
                throw engineFailed("自由对话", next.error);
            }
            // The state is extended in memory first. After the first answer, pairIndex goes from 0
            // to 1, exchanges from one entry to two and answers from none to one.
            const json pair = exchangeJson(next.value);
            (*state)["pairIndex"] = state->value("pairIndex", 0) + 1;
            (*state)["exchanges"].push_back(pair);
            (*state)["answers"].push_back(
                {{"voiceId", voiceId}, {"text", said}, {"total", evaluation.value.total}});
            // Takes the extended state together with the recording, so it must follow the three
            // updates above.
            recordFreeTalkAnswer(context.stores, {user.userId, conversationId, level, voiceId,
                                                  recording.bytes, *state, context.now()});
            return json{{"nextQA", pair}, {"evalResult", evaluationJson(evaluation.value)}};
        },
        body_limits::audio({"userId", "voiceId", "userLevel", "history", "audioData"}));
}

} // namespace koutou
