#pragma once

#include "DialogEngine.h"

#include <string>

namespace koutou {

// Strict reading of what the language model answered: the JSON object asked
// for, with every field present, of the right kind and within bounds. A reply
// that does not fit is refused with the reason.
class LlmReplies
{
public:
    // {"teacher": "...", "suggestion": "..."}, both English.
    static EngineResult<Exchange> exchange(const std::string &content);
    // {"title": "中文", "text": "中文", "lines": [{"role", "en", "cn"}, ...]}:
    // 6 to 20 lines, two roles taking turns, English lines with Chinese.
    static EngineResult<GeneratedScene> scene(const std::string &content);
    // Plain text, not empty, at most maxAnswerBytes.
    static EngineResult<std::string> answer(const std::string &content);

    static constexpr std::size_t maxAnswerBytes = 4000;
    static constexpr std::size_t maxLineBytes = 400;
};

} // namespace koutou
