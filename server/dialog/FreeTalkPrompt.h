#pragma once

#include "ChatModel.h"

#include <string>
#include <vector>

namespace koutou {

// The chat a language model is given to write free talk's next teacher
// line: who the teacher is and how the learner's level reads, one worked
// example, the last lines of the conversation and what the learner just
// said. The model then writes the teacher's turn and, after it, the
// learner's likely answer (the hint).
class FreeTalkPrompt
{
public:
    // The conversation's lines kept: the newest two (the learner's last
    // answer and the question just answered). A small model given more of
    // its own lines tends to write them again.
    static constexpr std::size_t keptLines = 2;

    // The turns at the start that only the level changes.
    static constexpr std::size_t fixedTurns = 7;

    // history holds "role:text" lines, oldest first, with or without
    // learnerSaid as its last line.
    static std::vector<ChatTurn> next(const std::vector<std::string> &history,
                                      const std::string &learnerSaid, const std::string &level);
    // The words of what the learner said that the teacher's line should
    // take up: the content words (not "I", "like", "because", ...), in
    // their order, once each.
    static std::vector<std::string> echoWords(const std::string &learnerSaid);
    // Openings that say nothing of what was heard ("That's great!"): the
    // teacher's line does not begin with them.
    static std::vector<std::string> emptyOpenings();
    // How the level reads for the model ("a beginner", ...).
    static std::string levelWords(const std::string &level);
};

} // namespace koutou
