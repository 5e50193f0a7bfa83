#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace koutou {

// The four tasks of a course, by the key the app sends: the word task, the
// sentence task, the dialog task and the grammar task.
const std::vector<std::string> &courseTasks();
bool isCourseTask(const std::string &task);
// The scene type a task is practised as: "WORD", "SENTENCE" or "DIALOG".
std::string courseTaskSceneType(const std::string &task);

// The scene id of a course practice: "QXCourse_<level>_<unit>_<task>_<userId>".
// Levels and tasks hold no "_" and the user id is a phone number, so the
// unit id (which may hold spaces and even "_") is what lies between.
struct CourseSceneId
{
    std::string level;
    std::string unitId;
    std::string task;
    std::string userId;

    static std::optional<CourseSceneId> parse(const std::string &scId);
    std::string text() const;
};

// The practice lines of a task, built as the course task screen builds
// them: word and sentence entries as they are with role ""; dialog entries
// after the header, each "Role: words" split at the first ASCII colon.
nlohmann::json coursePracticeLines(const nlohmann::json &content, const std::string &task);

// "Tom: Hello" -> ("Tom", "Hello"); without a colon the role is empty.
std::pair<std::string, std::string> splitRole(const std::string &line);

} // namespace koutou
