/*
 * Serves the scene paths: opening, adding and deleting scenes, the recommended and own lists, and
 * favorites. Failures leave the handlers as thrown errors, and the lists are built by
 * sceneSummaries. Opening and favoriting a stored scene both ask visibleScene, while scenes made
 * from a course come from the course store under ids of their own form. The system list alone
 * keeps finished replies; its handler pairs the scenes held in memory with marks read from the
 * database, and a digest tells whether both belong to the same seed.
 */
#include "BodyLimits.h"
#include "CoursePractice.h"
#include "ListMarkStore.h"
#include "Paging.h"
#include "PublicUrls.h"
#include "ReplyCache.h"
#include "Routes.h"
#include "SceneLists.h"
#include "SecureRandom.h"
#include "Utf8.h"

namespace koutou {

using nlohmann::json;

namespace {

// Practice lines as the app reads them: "cn" null when there is none.
json contentItemsForApp(const json &lines)
{
    json items = json::array();
    for (const json &line : lines) {
        // The whole line is copied, so its other keys reach the app unchanged; only "cn" is
        // rewritten.
        json item = line;
        const std::string cn = line.value("cn", "");
        item["cn"] = cn.empty() ? json(nullptr) : json(cn);
        items.push_back(std::move(item));
    }
    return items;
}

// Builds the reply for a scene that is not stored as such: the course is found by level and unit,
// and the task picks both the scene type and the practice lines. A missing course is reported as a
// missing scene, since the caller asked for a scene id.
json courseSceneInfo(RouteContext &context, const CourseSceneId &id)
{
    const auto course = context.stores.courses.find(id.level, id.unitId);
    if (!course) {
        throw notFound("场景不存在");
    }
    return json{
        {"scId", id.text()},
        {"type", courseTaskSceneType(id.task)},
        {"title", course->title},
        {"contentItems", contentItemsForApp(coursePracticeLines(course->content, id.task))}};
}

// Difficulty of a learner's own scene from the length of its lines.
int estimateDifficulty(const json &lines)
{
    std::size_t words = 0;
    for (const json &line : lines) {
        const std::string en = line.value("en", "");
        bool inWord = false;
        for (char c : en) {
            const bool letter = c != ' ';
            words += letter && !inWord ? 1 : 0;
            inWord = letter;
        }
    }
    // No lines would mean a division by zero, so an empty list gets mean 0 and difficulty 1.
    const double mean =
        lines.empty() ? 0.0 : static_cast<double>(words) / static_cast<double>(lines.size());
    if (mean <= 3) {
        return 1;
    }
    if (mean <= 6) {
        return 2;
    }
    if (mean <= 10) {
        return 3;
    }
    return mean <= 15 ? 4 : 5;
}

// Accepts 1 to 32 ASCII letters, digits, underscores or hyphens. Bytes of multi-byte characters
// fall outside these ranges and are refused.
bool isSceneType(const std::string &type)
{
    if (type.empty() || type.size() > 32) {
        return false;
    }
    for (char c : type) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Reads "type" for a new scene. The text rule runs first, then isSceneType narrows the characters,
// so what is returned can be stored as it is.
std::string requireSceneType(const RequestBody &body)
{
    const std::string type = body.text("type", {32, false, false});
    if (!isSceneType(type)) {
        throw badRequest("参数 type 无效");
    }
    return type;
}

} // namespace

// Registers the scene handlers. They hold the context by reference and run later, so the context
// must outlive the router. Values local to this function have to be captured by copy.
void addSceneRoutes(Router &router, RouteContext &context)
{
    router.post("/logic/content/getSceneInfo", ErrorKey::ErrorMsg, {{"sceneInfo", nullptr}},
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    const std::string scId = body.text("scId");
                    // The id form is tried first: an id that parses as a course scene is answered
                    // from the course and does not reach the scene store.
                    if (const auto courseId = CourseSceneId::parse(scId)) {
                        return json{{"sceneInfo", courseSceneInfo(context, *courseId)}};
                    }
                    // Deleted scenes are included here so that one listed in the history can still
                    // be opened.
                    const auto scene = visibleScene(context, user.userId, scId, true);
                    if (!scene) {
                        throw notFound("场景不存在");
                    }
                    return json{{"sceneInfo",
                                 {{"scId", scene->scId},
                                  {"type", scene->type},
                                  {"title", scene->title},
                                  {"contentItems", contentItemsForApp(scene->lines)}}}};
                });

    // A scene of lines the learner picked from parsed photos.
    router.post(
        "/logic/content/addScene", ErrorKey::ErrorMsg, {{"scId", ""}},
        [&context](const RequestBody &body, const HttpRequest &) {
            const User user = context.requireUser(body);
            const std::string type = requireSceneType(body);
            // At most 200 lines are asked for. The check for an empty list also matters further
            // down, where the title is taken from the first line.
            const json &items = body.array("contentItems", 200);
            if (items.empty()) {
                throw badRequest("参数 contentItems 不能为空");
            }
            Scene scene;
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Each item is read as a body of its own, so that keyName can name the failing
                // item in the error.
                const RequestBody item = body.element("contentItems", i);
                const std::string en = item.text("en", {1000, false, false});
                // Trimming only serves the test for blank text; the line is stored as it was sent.
                if (utf8::trim(en).empty()) {
                    throw badRequest("参数 " + item.keyName("en") + " 不能为空");
                }
                scene.lines.push_back({{"role", item.nullableText("role", {64, true, false})},
                                       {"en", en},
                                       {"cn", item.nullableText("cn", {1000, true, false})}});
            }
            // Pictures are optional: without "imageURLs" the scene is stored with an empty picture
            // list.
            if (body.hasValue("imageURLs")) {
                const json &urls = body.array("imageURLs", 10);
                for (const json &url : urls) {
                    if (!url.is_string()) {
                        throw badRequest("参数 imageURLs 类型错误");
                    }
                    const std::string text = url.get<std::string>();
                    // The elements are bare strings without a key, so the text rule is applied by
                    // hand under the name of the array.
                    checkText(text, {2048, false, false}, "imageURLs");
                    // rfind with position 0 matches only at the start, so this is a prefix test.
                    if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
                        throw badRequest("参数 imageURLs 必须是 http 地址");
                    }
                    // What is stored is the form made by PublicUrls::reference, not the address as
                    // sent.
                    scene.pictures.push_back(PublicUrls::reference(text));
                }
            }
            scene.scId = "user-" + secure_random::hex(8);
            scene.owner = user.userId;
            scene.type = type;
            const std::string first = scene.lines.front()["en"].get<std::string>();
            // A first line of 30 characters gives a title of 24 and an ellipsis; one of exactly 24
            // is kept whole.
            scene.title = utf8::length(first) > 24 ? utf8::truncate(first, 24) + "…" : first;
            scene.text = first;
            // The text joins the first two lines at most and is then cut to 120, so it can end
            // inside the second line.
            if (scene.lines.size() > 1) {
                scene.text += " " + scene.lines[1]["en"].get<std::string>();
            }
            scene.text = utf8::truncate(scene.text, 120);
            scene.difficulty = estimateDifficulty(scene.lines);
            scene.createdAt = context.now();
            // Asked before the insert, with the size of the serialized lines plus the text. The
            // result is not used, so only a thrown error keeps the scene from being stored.
            context.writes.admit(user.userId, WriteAllowance::Kind::scene,
                                 scene.lines.dump().size() + scene.text.size());
            context.stores.scenes.insert(scene);
            return json{{"scId", scene.scId}};
        },
        body_limits::texts());

    // The recommended list is the same for every learner but for the marks:
    // its replies are kept by what they were made from (the seed, the
    // pictures' base address, the page and the learner's marks on it), and
    // each request reads only the marks and the seed's digest, in one
    // statement, so a kept reply is never stale.
    auto systemReplies = std::make_shared<ReplyCache>();
    // The cache is held by a shared pointer that the handler copies, so it lives on after this
    // function returns and is shared by all requests to this path.
    router.postText(
        "/logic/content/getRecommendScene", ErrorKey::ErrorMsg, {{"SceneInfoItems", json::array()}},
        [&context, systemReplies](const RequestBody &body, const HttpRequest &request) {
            std::string type;
            Page page;
            try {
                type = body.text("type");
                page = Page::read(body);
            } catch (const ApiError &) {
                context.requireUser(body); // an unknown learner is named first
                throw;
            }
            // Own scenes change with the learner's edits and are built afresh on each request,
            // without the cache.
            if (type == "user") {
                // The learner's check and the page in one statement.
                const auto scenes =
                    context.stores.scenes.ownPage(body.userId(), page.start, page.count);
                if (!scenes) {
                    throw notFound("用户不存在");
                }
                return std::make_shared<const std::string>(Router::successText(
                    {{"SceneInfoItems", sceneSummaries(context, request, *scenes)}}));
            }
            if (type != "system") {
                context.requireUser(body);
                throw badRequest("参数 type 必须是 system 或 user");
            }
            std::vector<ListedScene> listed;
            ListMarks marks;
            std::shared_ptr<const SceneStore::SystemScenes> system;
            // Twice at most: the kept scenes are read again when the store
            // holds another seed than they came from.
            for (int reading = 0; reading < 2; ++reading) {
                system = context.stores.scenes.listedSystemScenes();
                const auto size = static_cast<std::int64_t>(system->scenes.size());
                // Both ends are cut to the list's size. With 10 scenes, start 8 and count 5 give
                // scenes 8 and 9; start 20 puts both ends at 10 and the page is empty.
                const auto first = system->scenes.begin() + std::min(page.start, size);
                const auto last = system->scenes.begin() + std::min(page.start + page.count, size);
                std::vector<std::string> ids;
                for (auto it = first; it != last; ++it) {
                    ids.push_back(it->scId);
                }
                // Read even when the page is empty, because the same call tells whether the
                // learner exists and which seed the store holds.
                marks = ListMarkStore(context.stores.database).read(body.userId(), ids);
                if (!marks.learnerExists) {
                    throw notFound("用户不存在");
                }
                // A second reading starts over, otherwise the entries of the first would be listed
                // as well.
                listed.clear();
                for (auto it = first; it != last; ++it) {
                    const auto practised = marks.times.find(it->scId);
                    listed.push_back({*it, marks.favorites.count(it->scId) > 0,
                                      practised == marks.times.end() ? 0 : practised->second});
                }
                if (marks.seedDigest == system->seedDigest) {
                    break;
                }
                // The digests differ, so the scenes of the store's seed are asked for and the next
                // reading takes them up. After the second reading the loop ends even if the
                // digests still differ.
                context.stores.scenes.keepSystemScenesOf(marks.seedDigest);
            }
            // The key holds no learner id, so learners with the same marks on a page share one
            // reply. For page 0,20 with favorite s1 practised 3 times it ends in "0,20", "s1", a
            // tab, then "s1:3", each entry closed by a line break.
            std::string key = system->seedDigest + '\n' + context.urls.base(request) + '\n' +
                              std::to_string(page.start) + ',' + std::to_string(page.count) + '\n';
            for (const std::string &favorite : marks.favorites) {
                key += favorite + '\n';
            }
            // The tab marks where the favorites end and the practice counts begin.
            key += '\t';
            for (const auto &[scId, times] : marks.times) {
                key += scId + ':' + std::to_string(times) + '\n';
            }
            // Scenes and marks of different seeds may still be sent, but such a reply is neither
            // looked up in the cache nor put there.
            const bool current = marks.seedDigest == system->seedDigest;
            if (auto kept = current ? systemReplies->find(key) : nullptr) {
                return kept;
            }
            auto reply = std::make_shared<const std::string>(Router::successText(
                {{"SceneInfoItems", sceneSummaries(context, request, listed)}}));
            // Two requests may build the same reply at once; equal keys stand for equal content,
            // so it does not matter whose is kept.
            if (current) {
                systemReplies->insert(key, reply);
            }
            return reply;
        });

    router.post("/logic/content/deleteScene", ErrorKey::ErrorMsg, json::object(),
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    // The store decides about existence and ownership and reports which failed.
                    // The NotOwner case leaves the switch for the throw below it, so every path
                    // returns or throws.
                    switch (context.stores.scenes.remove(user.userId, body.text("scId"))) {
                    case SceneStore::DeleteResult::Deleted:
                        return json::object();
                    case SceneStore::DeleteResult::NotFound:
                        throw notFound("场景不存在");
                    case SceneStore::DeleteResult::NotOwner:
                        break;
                    }
                    throw ApiError(RetCode::Forbidden, "只能删除自己创建的场景");
                });

    // Both paths share one handler body. The flag is captured by value because the loop variable
    // is gone when a request arrives.
    for (const bool favorite : {true, false}) {
        const std::string path =
            favorite ? "/logic/content/favoriteScene" : "/logic/content/unfavoriteScene";
        router.post(path, ErrorKey::ErrorMsg, json::object(),
                    [&context, favorite](const RequestBody &body, const HttpRequest &) {
                        const User user = context.requireUser(body);
                        const std::string scId = body.text("scId");
                        // Only adding a favorite needs a visible scene. Removing one skips the
                        // check, so a favorite can still be cleared after its scene was deleted.
                        if (favorite && !visibleScene(context, user.userId, scId, false)) {
                            throw notFound("场景不存在");
                        }
                        context.stores.favorites.set(user.userId, scId, favorite, context.now());
                        return json::object();
                    });
    }

    router.post(
        "/logic/content/getFavoriteScene", ErrorKey::ErrorMsg, {{"SceneInfoItems", json::array()}},
        [&context](const RequestBody &body, const HttpRequest &request) {
            // Read outside the try block: without a usable id there is no learner to look up in
            // the handler below.
            const std::string userId = body.userId();
            Page page;
            try {
                page = Page::read(body);
            } catch (const ApiError &) {
                context.requireUser(body); // an unknown learner hears that first
                throw;
            }
            // The learner's check and the page in one statement.
            const auto scenes = context.stores.scenes.favoritePage(userId, page.start, page.count);
            if (!scenes) {
                throw notFound("用户不存在");
            }
            return json{{"SceneInfoItems", sceneSummaries(context, request, *scenes)}};
        });
}

} // namespace koutou
