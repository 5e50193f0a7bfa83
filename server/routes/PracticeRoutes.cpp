#include "Base64.h"
#include "CoursePractice.h"
#include "CourseProgress.h"
#include "Paging.h"
#include "PracticeRecords.h"
#include "Routes.h"
#include "SceneLists.h"
#include "SceneSummary.h"
#include "SecureRandom.h"

namespace koutou {

using nlohmann::json;

namespace {

// The practice record as it is stored and later returned: only the keys of
// the record, each checked.
json readPracticeRecord(const RequestBody &record, std::string &scId, std::string &scType)
{
    scId = record.text("scId");
    scType = record.nullableText("scType", {32, true, false});
    const RequestBody scores = record.object("reportInfo");
    json sentences = json::array();
    const json &list = scores.array("sentInfo", 1000);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const RequestBody sentence = scores.element("sentInfo", i);
        sentences.push_back({{"voiceId", sentence.text("voiceId")},
                             {"en", sentence.text("en", TextRule::text(4000))},
                             {"score", sentence.integer("score", 0, 100)},
                             {"cn", sentence.nullableText("cn", TextRule::text(2000))}});
    }
    return json{{"scId", scId},
                {"scType", scType},
                {"reportInfo",
                 {{"totalScore", scores.integer("totalScore", 0, 100)},
                  {"fluScore", scores.integer("fluScore", 0, 100)},
                  {"pronScore", scores.integer("pronScore", 0, 100)},
                  {"sentInfo", sentences}}}};
}

const char *taskTitle(const std::string &task)
{
    if (task == "words") {
        return "单词";
    }
    if (task == "sentence") {
        return "句子";
    }
    return task == "dialogA" ? "对话" : "语法";
}

// The history entry of a report: the scene's summary, or for a course
// practice one made from the course.
json historyEntry(RouteContext &context, const httplib::Request &request, const Report &report)
{
    if (const auto courseId = CourseSceneId::parse(report.scId)) {
        if (const auto course = context.stores.courses.find(courseId->level, courseId->unitId)) {
            Scene scene;
            scene.scId = report.scId;
            scene.title = course->title + " · " + taskTitle(courseId->task);
            scene.type = report.scType;
            scene.text = course->summary;
            scene.pictures = {course->picture};
            scene.lines = coursePracticeLines(course->content, courseId->task);
            const SceneSummaryInput input{
                scene, false, context.stores.reports.countForScene(report.userId, report.scId),
                report.reportId};
            return sceneSummary(input, context.urls, request, context.fallbackPicture);
        }
    }
    Scene fallback;
    fallback.scId = report.scId;
    fallback.title = "练习记录";
    fallback.type = report.scType;
    const auto scene = visibleScene(context, report.userId, report.scId, true);
    const Scene &shown = scene ? *scene : fallback;
    const bool favorite = !context.stores.favorites.among(report.userId, {report.scId}).empty();
    const SceneSummaryInput input{shown, favorite,
                                  context.stores.reports.countForScene(report.userId, report.scId),
                                  report.reportId};
    return sceneSummary(input, context.urls, request, context.fallbackPicture);
}

} // namespace

void addPracticeRoutes(Router &router, RouteContext &context)
{
    router.post(
        "/logic/content/addPracticeReport", ErrorKey::ErrorMsg, json::object(),
        [&context](const RequestBody &body, const httplib::Request &) {
            const User user = context.requireUser(body);
            std::string scId;
            std::string scType;
            json record = readPracticeRecord(body.object("reportInfo"), scId, scType);
            const auto courseId = CourseSceneId::parse(scId);
            if (courseId) {
                if (!context.stores.courses.find(courseId->level, courseId->unitId)) {
                    throw notFound("课程不存在");
                }
                // A course practice is sent without a scene request, so
                // its type may be missing: it is the task's.
                if (scType.empty()) {
                    scType = courseTaskSceneType(courseId->task);
                }
            } else {
                const auto scene = visibleScene(context, user.userId, scId, true);
                if (!scene) {
                    throw notFound("场景不存在");
                }
                if (scType.empty()) {
                    scType = scene->type;
                }
            }
            record["scType"] = scType;
            Report report{
                "rp-" + secure_random::hex(8), user.userId, scId, scType, record, context.now()};
            recordPractice(context.stores, report, courseId);
            return json{{"reportId", report.reportId}};
        });

    router.post("/logic/content/getPracticeHistory", ErrorKey::ErrorMsg,
                {{"SceneInfoItems", json::array()}},
                [&context](const RequestBody &body, const httplib::Request &request) {
                    const User user = context.requireUser(body);
                    const Page page = Page::read(body);
                    json items = json::array();
                    for (const Report &report :
                         context.stores.reports.page(user.userId, page.start, page.count)) {
                        items.push_back(historyEntry(context, request, report));
                    }
                    return json{{"SceneInfoItems", items}};
                });

    // A history card without a report id sends its scene id instead: that
    // gives the latest practice of the scene.
    router.post("/logic/content/getPracticeInfoById", ErrorKey::ErrorMsg, {{"ReportInfo", nullptr}},
                [&context](const RequestBody &body, const httplib::Request &) {
                    const User user = context.requireUser(body);
                    const std::string reportId = body.text("reportId");
                    auto report = context.stores.reports.find(user.userId, reportId);
                    if (!report) {
                        report = context.stores.reports.latestForScene(user.userId, reportId);
                    }
                    if (!report) {
                        throw notFound("练习记录不存在");
                    }
                    return json{{"ReportInfo", report->record}};
                });

    router.post("/logic/content/getAudioData", ErrorKey::errorMsg,
                {{"voiceId", ""}, {"audioData", ""}},
                [&context](const RequestBody &body, const httplib::Request &) {
                    const User user = context.requireUser(body);
                    const std::string voiceId = body.text("voiceId");
                    const auto pcm = context.stores.recordings.get(user.userId, voiceId);
                    if (!pcm) {
                        throw notFound("录音不存在");
                    }
                    return json{{"voiceId", voiceId}, {"audioData", base64::encode(*pcm)}};
                });
}

} // namespace koutou
