#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace koutou {

// Checks and splits on the texts of the seed content.
namespace seedtext {

// Whether the UTF-8 text holds at least one CJK ideograph.
bool hasChinese(std::string_view utf8);

// Practice English: printable ASCII only (speech synthesis, scoring and the
// read-aloud filter all work on it), no "[" or "]" (the markup's brackets).
bool isPracticeEnglish(std::string_view text);

// An id of a scene file: lower-case letters, digits and "-", so that it is
// safe in voice ids ("#" separates their parts), in course scene ids ("_")
// and in URLs.
bool isSceneId(std::string_view id);

// A level or unit id: letters, digits and blanks, starting with a letter;
// neither "#" nor "_" nor "/" can appear.
bool isLevelOrUnitId(std::string_view id);

// A dialog line of a course, "Role: words", split at its first ASCII colon;
// both sides trimmed. Without a colon the role is empty and the content is the
// whole text, trimmed. A full-width colon does not split.
struct RoleSplit
{
    std::string role;
    std::string content;
};
RoleSplit splitRole(std::string_view line);

// A voice id of a recorded line, "<scene id>#<line index>#<unix seconds>",
// split at every "#"; the parts in order, empty ones kept (so "a##b" gives
// three parts).
std::vector<std::string> splitVoiceId(std::string_view voiceId);

// The text with the rich-text tags ("[color=#00ac73]", "[/color]", ...)
// removed.
std::string stripMarkup(std::string_view text);

std::string trim(std::string_view text);

} // namespace seedtext
} // namespace koutou
