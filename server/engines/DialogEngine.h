#pragma once

#include "EngineResult.h"
#include "SceneContent.h"

#include <string>
#include <utility>
#include <vector>

namespace koutou {

// One exchange of free talk: the teacher's line and the answer suggested to
// the learner, each a (role, text) pair.
struct Exchange {
    std::pair<std::string, std::string> teacher;
    std::pair<std::string, std::string> learner;
};

// A scene written for a topic the learner typed.
struct GeneratedScene {
    std::string title;
    std::string type; // "DIALOG"
    std::string text;
    std::vector<PracticeLine> lines;
    // The seed scene it was adapted from ("course:<level>:<unit id>" for the
    // dialog of a course unit), whose picture it shows; "" if none.
    std::string sourceSceneId;
};

// The language-model services: answers, free talk and scenes by topic.
// Thread-safe.
class DialogEngine
{
public:
    virtual ~DialogEngine() = default;
    virtual EngineResult<std::string> answer(const std::string &prompt, const std::string &system) = 0;
    // conversationId is "userId#seconds"; level is the learner's level id.
    virtual EngineResult<Exchange> firstExchange(const std::string &conversationId, const std::string &level) = 0;
    // history holds "role:text" entries, oldest first, including the learner's
    // answer as recognised (learnerSaid) and its score (0..100).
    virtual EngineResult<Exchange> nextExchange(const std::string &conversationId,
                                                const std::vector<std::string> &history,
                                                const std::string &learnerSaid, int learnerScore,
                                                const std::string &level) = 0;
    virtual EngineResult<GeneratedScene> sceneFromTopic(const std::string &level, const std::string &topic) = 0;
};

} // namespace koutou
