/*
 * Answers the course paths: a level's list, its recommended course, one course's content, and the
 * submission of a task's study state. Each handler resolves the user and the level first, then
 * works on the course store with both, so progress is always read and written per user and level.
 * The list and the recommendation share one summary form and reduce a unit's stored states to a
 * single number with courseState(). Bad input and unknown courses leave the handlers as
 * exceptions.
 */
#include "CoursePractice.h"
#include "CourseProgress.h"
#include "Routes.h"

namespace koutou {

using nlohmann::json;

namespace {

// The state is passed in because callers already hold the states of the whole level; looking it up
// here would cost a store call per course.
json courseSummary(RouteContext &context, const HttpRequest &request, const Course &course,
                   int state)
{
    return json{{"id", course.unitId},
                {"title", course.title},
                {"titleTrans", course.titleTrans},
                {"summary", course.summary},
                {"image", context.urls.absolute(request, course.picture)},
                {"studyState", state},
                {"rank", course.level}};
}

// The two paths that take a unit id name it differently ("unitId" and "courseId"); reading both
// here keeps them under the same text rule.
std::string requireUnit(const RequestBody &body, const char *key)
{
    return body.text(key, {128, false, false});
}

} // namespace

// The handlers capture context by reference, so it must outlive the router.
void addCourseRoutes(Router &router, RouteContext &context)
{
    router.post("/logic/course/getCourseList", ErrorKey::ErrorMsg, {{"courses", json::array()}},
                [&context](const RequestBody &body, const HttpRequest &request) {
                    const User user = context.requireUser(body);
                    const std::string level = context.requireLevel(body, "rankId");
                    // Fetched once for the level and then looked up by unitId in the loop. A unit
                    // the user has not started has no entry and counts as 0.
                    const auto states = context.stores.courses.statesOfLevel(user.userId, level);
                    json courses = json::array();
                    for (const Course &course : context.stores.courses.list(level)) {
                        const auto it = states.find(course.unitId);
                        const int state = it == states.end() ? 0 : courseState(it->second);
                        courses.push_back(courseSummary(context, request, course, state));
                    }
                    return json{{"courses", courses}};
                });

    // The level's recommended course while it is not finished, else the first
    // unfinished course in study order; null when every course is finished.
    router.post(
        "/logic/course/getRecommendCourse", ErrorKey::ErrorMsg, {{"courses", nullptr}},
        [&context](const RequestBody &body, const HttpRequest &request) {
            const User user = context.requireUser(body);
            const std::string level = context.requireLevel(body, "rankId");
            const auto states = context.stores.courses.statesOfLevel(user.userId, level);
            const auto stateOf = [&states](const Course &course) {
                const auto it = states.find(course.unitId);
                return it == states.end() ? 0 : courseState(it->second);
            };
            const std::vector<Course> courses = context.stores.courses.list(level);
            // Points into courses, so that vector must stay unchanged until the summary is built.
            const Course *chosen = nullptr;
            // Runs to the end without stopping, so of several recommended unfinished courses the
            // last in the list is taken.
            for (const Course &course : courses) {
                if (course.recommended && stateOf(course) < 2) {
                    chosen = &course;
                }
            }
            // The test of chosen makes this keep the first match and leaves a recommended course
            // in place. With A at 2, B at 0 and C at 0 and recommended, C is answered; once C
            // reaches 2, this loop picks B.
            for (const Course &course : courses) {
                if (!chosen && stateOf(course) < 2) {
                    chosen = &course;
                }
            }
            if (!chosen) {
                return json{{"courses", nullptr}};
            }
            return json{{"courses", courseSummary(context, request, *chosen, stateOf(*chosen))}};
        });

    router.post("/logic/course/getCourseContent", ErrorKey::ErrorMsg, {{"content", nullptr}},
                [&context](const RequestBody &body, const HttpRequest &request) {
                    const User user = context.requireUser(body);
                    const std::string level = context.requireLevel(body, "rankId");
                    const std::string unitId = requireUnit(body, "unitId");
                    const auto course = context.stores.courses.find(level, unitId);
                    if (!course) {
                        throw notFound("课程不存在");
                    }
                    // A copy, extended below with keys from beside the content. A "summary",
                    // "image" or "states" key already inside the content is overwritten.
                    json content = course->content;
                    content["summary"] = course->summary;
                    content["image"] = context.urls.absolute(request, course->picture);
                    content["states"] =
                        taskStatesJson(context.stores.courses.states(user.userId, level, unitId));
                    return json{{"content", content}};
                });

    // A study state is stored as the higher of the old and the new one.
    router.post("/logic/course/submitStudyState", ErrorKey::ErrorMsg, json::object(),
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    const std::string level = context.requireLevel(body, "rank");
                    const std::string unitId = requireUnit(body, "courseId");
                    const std::string task = body.text("task");
                    // The task and the state are checked before the course is looked up, so a
                    // malformed request is reported as such even when the course is unknown too.
                    if (!isCourseTask(task)) {
                        throw badRequest("参数 task 无效");
                    }
                    const int state = static_cast<int>(body.integer("state", 0, 2, true));
                    // Must come before the write, so that no progress is stored for a unit the
                    // level does not have.
                    if (!context.stores.courses.find(level, unitId)) {
                        throw notFound("课程不存在");
                    }
                    // With 2 stored, a late or repeated request carrying 1 leaves 2, so requests
                    // arriving out of order cannot undo progress.
                    context.stores.courses.raiseState(user.userId, level, unitId, task, state);
                    return json::object();
                });
}

} // namespace koutou
