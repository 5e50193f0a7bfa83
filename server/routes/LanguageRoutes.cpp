/*
 * Registers three POST routes: one has the dialog engine answer a prompt, one translates English
 * to Chinese, and one has the dialog engine write a practice scene that is then stored. Each
 * handler reads its fields first, then checks that its engine is present, calls it, and throws
 * when the result is not ok. The first two keep nothing; the third also asks the learner's write
 * allowance and inserts the scene as its last step. The handlers hold the context by reference, so
 * it must live as long as the router can call them.
 */
#include "BodyLimits.h"
#include "EngineErrors.h"
#include "Routes.h"
#include "SecureRandom.h"
#include "Utf8.h"

#include <algorithm>

namespace koutou {

using nlohmann::json;

namespace {

const TextRule kEchoId{2000, true, false};

// The lines the dialog engine wrote, as stored.
json linesJson(const std::vector<PracticeLine> &lines)
{
    json result = json::array();
    for (const PracticeLine &line : lines) {
        result.push_back({{"role", line.role}, {"en", line.en}, {"cn", line.cn}});
    }
    return result;
}

bool isEnglish(const std::string &name)
{
    return name == "English" || name == "english" || name == "en";
}

// Names are compared exactly: "zh" and "cn" match, while "ZH" or "zh-CN" do not.
bool isChinese(const std::string &name)
{
    return name == "Chinese" || name == "chinese" || name == "zh" || name == "cn";
}

} // namespace

void addLanguageRoutes(Router &router, RouteContext &context)
{
    router.post(
        "/gpu/api/qxqa", ErrorKey::ErrorMsg, {{"text", ""}, {"questionId", ""}},
        [&context](const RequestBody &body, const HttpRequest &) {
            // The returned id is not used, as the answer does not depend on which learner asks.
            body.userId(true);
            const std::string prompt = body.text("prompt", {10000, false, true});
            const std::string system = body.nullableText("system", TextRule::text(10000));
            // The id takes no part in the answer; it is only copied into the reply.
            const std::string questionId = body.text("questionId", kEchoId);
            if (!context.engines.dialog) {
                throw engineUnavailable("智能问答");
            }
            auto answer = context.engines.dialog->answer(prompt, system);
            if (!answer.ok) {
                throw engineFailed("智能问答", answer.error);
            }
            return json{{"text", answer.value}, {"questionId", questionId}};
        },
        body_limits::texts());

    router.post(
        "/logic/contentGen/qxmt/realtime", ErrorKey::ErrorMsg, {{"text", ""}, {"resourceId", ""}},
        [&context](const RequestBody &body, const HttpRequest &) {
            body.userId(true);
            const std::string source = body.text("source", {32, false, false});
            const std::string target = body.text("target", {32, false, false});
            const std::string text = body.text("text", TextRule::text(10000));
            // The robot names a sentence by its own text.
            const std::string resourceId = body.text("resourceId", TextRule::text(10000));
            // Only one direction is served: "en" to "zh" passes, "zh" to "en" is refused before
            // the engine is looked at.
            if (!isEnglish(source) || !isChinese(target)) {
                throw badRequest("只支持英文到中文的翻译");
            }
            if (!context.engines.translator) {
                throw engineUnavailable("翻译");
            }
            // Blank text is answered with an empty translation and costs no engine call. The test
            // comes after the engine check, so without a translator even blank text gets the
            // unavailable error.
            if (utf8::trim(text).empty()) {
                return json{{"text", ""}, {"resourceId", resourceId}};
            }
            auto translated = context.engines.translator->translate(text);
            if (!translated.ok) {
                throw engineFailed("翻译", translated.error);
            }
            return json{{"text", translated.value}, {"resourceId", resourceId}};
        },
        body_limits::texts());

    // A dialog scene written for a typed topic; it becomes the learner's own.
    router.post(
        "/logic/content/createSceneByText", ErrorKey::ErrorMsg, {{"scId", ""}},
        [&context](const RequestBody &body, const HttpRequest &) {
            const User user = context.requireUser(body);
            const std::string level = context.requireLevel(body, "level");
            const std::string topic = body.text("text", {2000, true, true});
            if (!context.engines.dialog) {
                throw engineUnavailable("场景生成");
            }
            // Asked before the engine runs, so a refused write costs no generation. The size given
            // is the topic's bytes, because the scene does not exist yet.
            context.writes.admit(user.userId, WriteAllowance::Kind::scene, topic.size());
            auto generated = context.engines.dialog->sceneFromTopic(level, topic);
            if (!generated.ok) {
                throw engineFailed("场景生成", generated.error);
            }
            // An ok result can still hold no lines; it is treated as a failure so that a scene
            // without lines is never stored.
            if (generated.value.lines.empty()) {
                throw engineFailed("场景生成", "the dialog engine wrote no lines");
            }
            Scene scene;
            scene.scId = "user-" + secure_random::hex(8);
            scene.owner = user.userId;
            scene.title =
                generated.value.title.empty() ? utf8::truncate(topic, 24) : generated.value.title;
            scene.type = generated.value.type.empty() ? "DIALOG" : generated.value.type;
            scene.text = generated.value.text;
            scene.lines = linesJson(generated.value.lines);
            // requireLevel has already found this level in the list, so the search cannot end at
            // end(). The zero-based position is held within 1 to 5: position 0 gives 1, position 3
            // gives 3, position 7 gives 5.
            const auto levelIndex = std::find(context.levels.begin(), context.levels.end(), level) -
                                    context.levels.begin();
            scene.difficulty = std::clamp(static_cast<int>(levelIndex), 1, 5);
            // The picture of the scene or the course unit it was written from.
            const std::string &source = generated.value.sourceSceneId;
            const std::string courseMark = "course:";
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (source.rfind(courseMark, 0) == 0) {
                // For "course:L2:u7" the mark takes 7 characters and the second colon is at 9,
                // giving level "L2" and unit "u7". Later colons stay in the unit id, and without a
                // second colon the scene gets no picture.
                const std::size_t colon = source.find(':', courseMark.size());
                if (colon != std::string::npos) {
                    const auto course = context.stores.courses.find(
                        source.substr(courseMark.size(), colon - courseMark.size()),
                        source.substr(colon + 1));
                    if (course && !course->picture.empty()) {
                        scene.pictures = {course->picture};
                    }
                }
            } else if (!source.empty()) {
                // A source scene that is not found is no error; the new scene just has no
                // pictures.
                if (const auto seed = context.stores.scenes.find(source)) {
                    scene.pictures = seed->pictures;
                }
            }
            scene.createdAt = context.now();
            context.stores.scenes.insert(scene);
            return json{{"scId", scene.scId}};
        },
        body_limits::texts());
}

} // namespace koutou
