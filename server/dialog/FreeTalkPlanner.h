#pragma once

#include "DialogEngine.h"
#include "DialogMaterial.h"
#include "FreeTalkCatalogue.h"

#include <optional>
#include <string>
#include <vector>

namespace koutou {

// The teacher of free talk, a small state machine per conversation. Its
// state is read back from the conversation's history, so the next line
// depends only on the conversation id, the history, the learner's answer and
// score, and the level:
//  - a topic is asked about a few questions long, then the teacher moves on
//    to the next topic (topics fit the learner's level in the seed content;
//    their order is the conversation's own);
//  - an answer naming a trigger word gets the question's follow-up; other
//    answers get the topic's question that shares most words with them;
//  - a low score or an empty answer gets encouragement and a simpler wording,
//    and after a second miss the teacher goes on to another question.
// The teacher never says the same line twice in a row.
class FreeTalkPlanner
{
public:
    static constexpr const char *teacherRole = "Teacher";
    static constexpr const char *learnerRole = "Student";
    static constexpr std::size_t questionsPerTopic = 4;
    static constexpr int lowScore = 50;

    FreeTalkPlanner(const FreeTalkCatalogue &catalogue, const DialogMaterial &material);

    Exchange first(const std::string &conversationId, const std::string &level) const;
    Exchange next(const std::string &conversationId, const std::vector<std::string> &history,
                  const std::string &learnerSaid, int learnerScore, const std::string &level) const;

private:
    enum class Kind
    {
        Question,
        Simpler,
        FollowUp
    };
    struct Position
    {
        int topic = 0;
        int question = 0;
        Kind kind = Kind::Question;
    };

    std::vector<int> topicOrder(const std::string &conversationId, int levelIndex) const;
    std::vector<int> questionOrder(int topic, int levelIndex) const;
    std::optional<Position> locate(const std::string &teacherLine, int preferredTopic) const;
    Exchange ask(int topic, int question, const std::string &prefix) const;
    Exchange changeTopic(int topic, int levelIndex, const std::string &prefix) const;

    const FreeTalkCatalogue &m_catalogue;
    const DialogMaterial &m_material;
};

} // namespace koutou
