/*
 * Translates between a course practice's scene id and its fields, and turns a course's JSON
 * content into uniform practice lines. The task name ties the parts together: it is checked when
 * an id is parsed, and it selects both the scene type and the content list. Missing or mistyped
 * content gives empty strings or an empty array instead of an exception.
 */
#include "CoursePractice.h"

#include "Utf8.h"

#include <algorithm>

namespace koutou {

using nlohmann::json;

namespace {

const std::string kPrefix = "QXCourse_";

// The content list each task draws on.
const char *contentKey(const std::string &task)
{
    if (task == "words") {
        return "words";
    }
    if (task == "sentence") {
        return "sentences";
    }
    // There is no error for an unknown task; whatever is not one of the other three names reads
    // "dialogB".
    return task == "dialogA" ? "dialogA" : "dialogB";
}

// An absent key and a value that isn't a string both give "", so an incomplete entry still
// produces a line.
std::string textOf(const json &entry, const char *key)
{
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

const std::vector<std::string> &courseTasks()
{
    static const std::vector<std::string> tasks{"words", "sentence", "dialogA", "dialogB"};
    return tasks;
}

bool isCourseTask(const std::string &task)
{
    const auto &tasks = courseTasks();
    return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
}

std::string courseTaskSceneType(const std::string &task)
{
    if (task == "words") {
        return "WORD";
    }
    if (task == "sentence") {
        return "SENTENCE";
    }
    return "DIALOG";
}

std::optional<CourseSceneId> CourseSceneId::parse(const std::string &scId)
{
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (scId.rfind(kPrefix, 0) != 0) {
        return std::nullopt;
    }
    const std::string rest = scId.substr(kPrefix.size());
    // The id is cut from both ends because the unit may contain "_" itself: "A1_Unit_1_words_u7"
    // gives level "A1", user "u7", task "words" and unit "Unit_1".
    const std::size_t levelEnd = rest.find('_');
    const std::size_t userStart = rest.rfind('_');
    if (levelEnd == std::string::npos || userStart == levelEnd) {
        return std::nullopt;
    }
    const std::size_t taskStart = rest.rfind('_', userStart - 1);
    // With just two separators, as in "A1_words_u7", the task's separator is also the level's, so
    // there is no unit.
    if (taskStart == std::string::npos || taskStart <= levelEnd) {
        return std::nullopt;
    }
    CourseSceneId id;
    id.level = rest.substr(0, levelEnd);
    id.unitId = rest.substr(levelEnd + 1, taskStart - levelEnd - 1);
    id.task = rest.substr(taskStart + 1, userStart - taskStart - 1);
    id.userId = rest.substr(userStart + 1);
    if (id.level.empty() || id.unitId.empty() || id.userId.empty() || !isCourseTask(id.task)) {
        return std::nullopt;
    }
    return id;
}

std::string CourseSceneId::text() const
{
    // The result parses back to the same fields only while level, task and user id contain no "_".
    return kPrefix + level + "_" + unitId + "_" + task + "_" + userId;
}

std::pair<std::string, std::string> splitRole(const std::string &line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return {std::string(), std::string(utf8::trim(line))};
    }
    return {std::string(utf8::trim(std::string_view(line).substr(0, colon))),
            std::string(utf8::trim(std::string_view(line).substr(colon + 1)))};
}

json coursePracticeLines(const json &content, const std::string &task)
{
    json lines = json::array();
    const auto list = content.find(contentKey(task));
    if (list == content.end() || !list->is_array()) {
        return lines;
    }
    const bool dialog = task == "dialogA" || task == "dialogB";
    for (std::size_t i = dialog ? 1 : 0; i < list->size(); ++i) {
        const json &entry = (*list)[i];
        if (!dialog) {
            lines.push_back(
                {{"role", ""}, {"en", textOf(entry, "text")}, {"cn", textOf(entry, "trans")}});
            continue;
        }
        const auto [role, en] = splitRole(textOf(entry, "text"));
        // The role is taken from the English text; the one in the translation is dropped.
        const auto cn = splitRole(textOf(entry, "trans")).second;
        lines.push_back(
            {{"role", role}, {"en", en}, {"cn", cn}, {"image", textOf(entry, "imageId")}});
    }
    return lines;
}

} // namespace koutou
