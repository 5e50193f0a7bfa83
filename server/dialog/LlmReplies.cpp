/*
 * Turns the raw text of a model's reply into an exchange, a scene or a plain answer, or into a
 * failure with a reason. The two JSON forms go through parseObject first, then test each field
 * with englishLine or chineseLine, which trim the text while checking it. Results are built in a
 * local object and returned only once every check has passed, so a caller never receives a
 * half-filled one. Sizes are counted in bytes, not characters, which matters for Chinese text.
 */
#include "LlmReplies.h"

#include "FreeTalkPlanner.h"
#include "TextNormaliser.h"

#include <nlohmann/json.hpp>

#include <set>

namespace koutou {

namespace {

using nlohmann::json;

// Text made only of blanks gives an empty string; the early return keeps npos out of the length
// calculation below.
std::string trimmed(const std::string &text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Models like to wrap JSON in a ```json fence.
json parseObject(const std::string &content)
{
    std::string text = trimmed(content);
    // For "```json", a newline, the object and a closing "```", the text between the first newline
    // and the last fence is kept. If the opening fence is the only one, closing is 0, which is not
    // past firstLine, so the text stays as it is and fails to parse.
    if (text.rfind("```", 0) == 0) {
        const std::size_t firstLine = text.find('\n');
        const std::size_t closing = text.rfind("```");
        if (firstLine != std::string::npos && closing > firstLine) {
            text = text.substr(firstLine + 1, closing - firstLine - 1);
        }
    }
    // With exceptions switched off, bad JSON yields a discarded value rather than a throw. That
    // value, like an array or a bare string, is not an object and becomes null, the one failure
    // sign callers test for.
    json value = json::parse(text, nullptr, false);
    return value.is_object() ? value : json();
}

// At least one ASCII letter is required, so "123" or "?!" is refused, as is an empty string. out
// is overwritten even when the result is false, so callers must not use it then.
bool englishLine(const json &value, std::string &out)
{
    if (!value.is_string()) {
        return false;
    }
    out = trimmed(value.get<std::string>());
    bool letter = false;
    for (char c : out) {
        letter = letter || ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
    return letter && out.size() <= LlmReplies::maxLineBytes && !TextNormaliser::hasChinese(out);
}

// Needs some Chinese but does not forbid English beside it, so a translation may keep a foreign
// name.
bool chineseLine(const json &value, std::string &out)
{
    if (!value.is_string()) {
        return false;
    }
    out = trimmed(value.get<std::string>());
    return TextNormaliser::hasChinese(out) && out.size() <= LlmReplies::maxLineBytes;
}

} // namespace

EngineResult<Exchange> LlmReplies::exchange(const std::string &content)
{
    using Result = EngineResult<Exchange>;
    const json reply = parseObject(content);
    if (reply.is_null()) {
        return Result::failure("the reply is not a JSON object");
    }
    Exchange exchange;
    // contains() must come first: reply is const, and operator[] on a const object may not be used
    // with a missing key.
    if (!reply.contains("teacher") || !englishLine(reply["teacher"], exchange.teacher.second)) {
        return Result::failure("\"teacher\" is missing or not a short English text");
    }
    if (!reply.contains("suggestion") ||
        !englishLine(reply["suggestion"], exchange.learner.second)) {
        return Result::failure("\"suggestion\" is missing or not a short English text");
    }
    // The roles are set here rather than read from the model, so they always match the ones
    // FreeTalkPlanner defines.
    exchange.teacher.first = FreeTalkPlanner::teacherRole;
    exchange.learner.first = FreeTalkPlanner::learnerRole;
    return Result::success(std::move(exchange));
}

EngineResult<GeneratedScene> LlmReplies::scene(const std::string &content)
{
    using Result = EngineResult<GeneratedScene>;
    const json reply = parseObject(content);
    if (reply.is_null()) {
        return Result::failure("the reply is not a JSON object");
    }
    GeneratedScene scene;
    scene.type = "DIALOG";
    // chineseLine alone would allow maxLineBytes, 400; a title is held to 120 bytes, about 40
    // Chinese characters at three bytes each in UTF-8.
    if (!reply.contains("title") || !chineseLine(reply["title"], scene.title) ||
        scene.title.size() > 120) {
        return Result::failure("\"title\" is missing or not a short Chinese text");
    }
    if (!reply.contains("text") || !chineseLine(reply["text"], scene.text)) {
        return Result::failure("\"text\" is missing or not a Chinese text");
    }
    const auto lines = reply.find("lines");
    if (lines == reply.end() || !lines->is_array() || lines->size() < 6 || lines->size() > 20) {
        return Result::failure("\"lines\" must hold 6 to 20 lines");
    }
    // One bad line refuses the whole scene; dropping it instead would upset the turn-taking
    // checked below.
    for (const json &line : *lines) {
        PracticeLine practice;
        if (!line.is_object() || !line.contains("role") || !line["role"].is_string() ||
            !line.contains("en") || !line.contains("cn")) {
            return Result::failure("a line lacks its role, en or cn");
        }
        practice.role = trimmed(line["role"].get<std::string>());
        if (practice.role.empty() || practice.role.size() > 40 ||
            practice.role.find(':') != std::string::npos) {
            return Result::failure("a line has an unusable role");
        }
        if (!englishLine(line["en"], practice.en)) {
            return Result::failure("a line's en is not a short English text");
        }
        if (!chineseLine(line["cn"], practice.cn)) {
            return Result::failure("a line's cn is not Chinese");
        }
        scene.lines.push_back(std::move(practice));
    }
    // Reading the first two lines needs no test of its own, because fewer than 6 lines were
    // refused above.
    const std::string teacher = scene.lines[0].role;
    const std::string learner = scene.lines[1].role;
    if (teacher == learner) {
        return Result::failure("the lines do not have two roles");
    }
    // Even positions belong to the first speaker and odd ones to the second. Roles A, B, A, A fail
    // at index 3, and a third name fails wherever it appears.
    for (std::size_t i = 0; i < scene.lines.size(); ++i) {
        if (scene.lines[i].role != (i % 2 == 0 ? teacher : learner)) {
            return Result::failure("the roles do not take turns");
        }
    }
    return Result::success(std::move(scene));
}

EngineResult<std::string> LlmReplies::answer(const std::string &content)
{
    const std::string text = trimmed(content);
    if (text.empty() || text.size() > maxAnswerBytes) {
        return EngineResult<std::string>::failure("the answer is empty or too long");
    }
    return EngineResult<std::string>::success(text);
}

} // namespace koutou
