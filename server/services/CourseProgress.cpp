/*
 * Condenses per-task states into a JSON object and one course state; both walk courseTasks(), so a
 * missing task counts as 0 and an unknown key is ignored.
 */
#include "CourseProgress.h"

#include "CoursePractice.h"

namespace koutou {

nlohmann::json taskStatesJson(const TaskStates &states)
{
    nlohmann::json result = nlohmann::json::object();
    for (const std::string &task : courseTasks()) {
        const auto it = states.find(task);
        result[task] = it == states.end() ? 0 : it->second;
    }
    return result;
}

int courseState(const TaskStates &states)
{
    double sum = 0;
    for (const std::string &task : courseTasks()) {
        const auto it = states.find(task);
        sum += it == states.end() ? 0 : it->second;
    }
    const double mean = sum / static_cast<double>(courseTasks().size());
    // States 2, 2, 2, 1 average 1.75 and stay in study.
    if (mean < 0.1) {
        return 0;
    }
    return mean > 1.9 ? 2 : 1;
}

} // namespace koutou
