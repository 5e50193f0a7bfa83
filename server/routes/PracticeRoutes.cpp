#include "Base64.h"
#include "BodyLimits.h"
#include "CoursePractice.h"
#include "CourseProgress.h"
#include "Paging.h"
#include "PracticeRecords.h"
#include "Routes.h"
#include "SceneLists.h"
#include "SceneSummary.h"
#include "SecureRandom.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace koutou {

using nlohmann::json;

namespace {

// The most words a sentence of a report may carry (a sentence holds at most
// 4000 characters).
constexpr std::size_t kMaxWordsPerSentence = 500;
// The most sounds a word of a report may carry (one a letter of its 200).
constexpr std::size_t kMaxSoundsPerWord = 200;

// A sentence's words as the evaluation gave them (word, score, the error
// found and its tip, and its sounds when given), so that the stored report
// shows the same tips; "words" is optional and its entries keep only these
// keys.
json readSentenceWords(const RequestBody &sentence)
{
    const json &list = sentence.array("words", kMaxWordsPerSentence);
    json words = json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const RequestBody word = sentence.element("words", i);
        json entry{{"word", word.text("word", TextRule::text(200))},
                   {"score", static_cast<int>(std::lround(word.number("score", 0, 100)))},
                   {"issue", word.text("issue", {32, true, false})},
                   {"tip", word.text("tip", TextRule::text(500))}};
        // The word's sounds (letters and score each), when the evaluation gave them.
        if (word.hasValue("sounds")) {
            const json &soundList = word.array("sounds", kMaxSoundsPerWord);
            json sounds = json::array();
            for (std::size_t k = 0; k < soundList.size(); ++k) {
                const RequestBody sound = word.element("sounds", k);
                sounds.push_back(
                    {{"letters", sound.text("letters", TextRule::text(200))},
                     {"score", static_cast<int>(std::lround(sound.number("score", 0, 100)))}});
            }
            entry["sounds"] = std::move(sounds);
        }
        words.push_back(std::move(entry));
    }
    return words;
}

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
        json entry{{"voiceId", sentence.text("voiceId")},
                   {"en", sentence.text("en", TextRule::text(4000))},
                   {"score", sentence.integer("score", 0, 100)},
                   {"cn", sentence.nullableText("cn", TextRule::text(2000))}};
        if (sentence.hasValue("words")) {
            entry["words"] = readSentenceWords(sentence);
        }
        sentences.push_back(std::move(entry));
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

// The history of a page of reports: each report's scene summary, or for a
// course practice one made from the course. The page's scenes, favorites,
// practice counts and courses are read once for the whole page.
json historyEntries(RouteContext &context, const HttpRequest &request,
                    const std::string &userId, const std::vector<Report> &reports)
{
    std::vector<std::string> ids;
    for (const Report &report : reports) {
        if (std::find(ids.begin(), ids.end(), report.scId) == ids.end()) {
            ids.push_back(report.scId);
        }
    }
    const std::map<std::string, Scene> scenes = context.stores.scenes.summaries(ids);
    const std::set<std::string> favorites = context.stores.favorites.among(userId, ids);
    const std::map<std::string, int> times = context.stores.reports.countsForScenes(userId, ids);
    std::map<std::pair<std::string, std::string>, std::optional<Course>> courses;

    json items = json::array();
    for (const Report &report : reports) {
        const auto practised = times.find(report.scId);
        const int count = practised == times.end() ? 0 : practised->second;
        if (const auto courseId = CourseSceneId::parse(report.scId)) {
            const auto key = std::make_pair(courseId->level, courseId->unitId);
            auto known = courses.find(key);
            if (known == courses.end()) {
                known = courses
                            .emplace(key,
                                     context.stores.courses.find(courseId->level, courseId->unitId))
                            .first;
            }
            if (const std::optional<Course> &course = known->second) {
                Scene scene;
                scene.scId = report.scId;
                scene.title = course->title + " · " + taskTitle(courseId->task);
                scene.type = report.scType;
                scene.text = course->summary;
                scene.pictures = {course->picture};
                scene.roles = Scene::rolesOf(coursePracticeLines(course->content, courseId->task));
                const SceneSummaryInput input{scene, false, count, report.reportId};
                items.push_back(
                    sceneSummary(input, context.urls, request, context.fallbackPicture));
                continue;
            }
        }
        // A scene the learner may see (own deleted scenes included), else a
        // placeholder of the report.
        const auto found = scenes.find(report.scId);
        const bool visible =
            found != scenes.end() && (found->second.isSystem() || found->second.owner == userId);
        Scene fallback;
        fallback.scId = report.scId;
        fallback.title = "练习记录";
        fallback.type = report.scType;
        const Scene &shown = visible ? found->second : fallback;
        const SceneSummaryInput input{shown, favorites.count(report.scId) > 0, count,
                                      report.reportId};
        items.push_back(sceneSummary(input, context.urls, request, context.fallbackPicture));
    }
    return items;
}

} // namespace

void addPracticeRoutes(Router &router, RouteContext &context)
{
    router.post(
        "/logic/content/addPracticeReport", ErrorKey::ErrorMsg, json::object(),
        [&context](const RequestBody &body, const HttpRequest &) {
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
            context.writes.admit(user.userId, WriteAllowance::Kind::report, record.dump().size());
            Report report{
                "rp-" + secure_random::hex(8), user.userId, scId, scType, record, context.now()};
            recordPractice(context.stores, report, courseId);
            return json{{"reportId", report.reportId}};
        },
        body_limits::texts());

    router.post(
        "/logic/content/getPracticeHistory", ErrorKey::ErrorMsg,
        {{"SceneInfoItems", json::array()}},
        [&context](const RequestBody &body, const HttpRequest &request) {
            const User user = context.requireUser(body);
            const Page page = Page::read(body);
            const std::vector<Report> reports =
                context.stores.reports.page(user.userId, page.start, page.count);
            return json{{"SceneInfoItems", historyEntries(context, request, user.userId, reports)}};
        });

    // A history card without a report id sends its scene id instead: that
    // gives the latest practice of the scene.
    router.post("/logic/content/getPracticeInfoById", ErrorKey::ErrorMsg, {{"ReportInfo", nullptr}},
                [&context](const RequestBody &body, const HttpRequest &) {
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
                [&context](const RequestBody &body, const HttpRequest &) {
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
