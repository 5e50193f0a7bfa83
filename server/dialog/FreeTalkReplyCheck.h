#pragma once

#include <string>
#include <vector>

namespace koutou {

// What a language model wrote for free talk, checked before a learner
// hears it: the teacher's line is English only, one or two sentences, at
// most 30 words, ends with its one question, has no word too long for the
// learner's level (words the learner said aside), asks for nothing personal (address, phone,
// passwords,
// ...) and names nothing unsafe for a child; the suggested answer is
// English, one or two sentences, at most 20 words, within the same bounds.
// Each check gives the reason it refused ("" when the text passes).
class FreeTalkReplyCheck
{
public:
    static constexpr std::size_t maxTeacherWords = 30;
    static constexpr std::size_t maxSuggestionWords = 20;

    // The text as a learner would read it: typographic quotes and dashes
    // made plain, runs of spaces made one, trimmed.
    static std::string tidy(const std::string &text);

    // Words of `heard` (what the learner said) are never too long for the
    // learner: they count as read.
    static std::string teacherLineProblem(const std::string &line, const std::string &level,
                                          const std::string &heard = {},
                                          const std::string &previousTeacherLine = {});
    static std::string suggestionProblem(const std::string &suggestion, const std::string &level,
                                         const std::string &heard = {});

    // A teacher line of more than two sentences that ends with a question,
    // as its first sentence and that question (the sentences between are
    // what a small model adds on its own); any other line as it is.
    static std::string firstAndQuestion(const std::string &line);

    // The words of a text (letters, digits and apostrophes), lower case.
    static std::vector<std::string> wordsOf(const std::string &text);
};

} // namespace koutou
