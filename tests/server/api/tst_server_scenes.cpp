// Scene content, the paged scene lists, own scenes and favorites.
#include "RawConnection.h"
#include "SeedData.h"
#include "TestServer.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace koutou;
using namespace koutou::test;
using nlohmann::json;

namespace {

// Sends JSON requests to a running server and compares the scene replies with the seed files in
// the source tree. Each test starts its own TestServer, so no test builds on another's writes;
// what they share is the seeded learner's id and three helpers for fetching a page, pulling ids
// out of it and adding a scene. Other learners are signed in first, because a list request for an
// unknown learner is refused. The tests on favorites and practice counts write a mark, then read
// the list again to see it.
const std::string kUser = TestServer::kSeedLearner;

// The body is taken by value, so a caller passes just the list's own fields, such as the type, and
// the three common ones are filled in here. It asks as the seeded learner and overwrites a userId
// in the body, so tests with other learners post their own bodies.
json page(TestServer &server, const std::string &path, json body, int start, int count)
{
    body["userId"] = kUser;
    body["start"] = start;
    body["count"] = count;
    return server.post(path, body);
}

// Keeps the reply's order and any repeated id, which the order and duplicate checks rely on. A
// reply without the list throws from at() and fails the test instead of passing for an empty page.
std::vector<std::string> idsOf(const json &reply)
{
    std::vector<std::string> ids;
    for (const json &item : reply.at("SceneInfoItems")) {
        ids.push_back(item.at("scId").get<std::string>());
    }
    return ids;
}

// Adds a two-line dialogue whose first line is the caller's; that line also supplies the title
// checked later. The check is an EXPECT since ASSERT cannot be used in a function that returns a
// value, so after a reply without an scId the caller carries on with an empty id.
std::string addScene(TestServer &server, const std::string &user, const std::string &first)
{
    // nlohmann reads a braced list as an object only if each element is a pair starting with a
    // string; the list of two lines therefore becomes an array of objects. An empty array has no
    // such form and must be written json::array().
    const json reply = server.post("/logic/content/addScene",
                                   {{"userId", user},
                                    {"type", "DIALOG"},
                                    {"contentItems",
                                     {{{"role", "A"}, {"en", first}, {"cn", nullptr}},
                                      {{"role", "B"}, {"en", "Fine, thanks."}, {"cn", nullptr}}}},
                                    {"imageURLs", json::array()}});
    EXPECT_EQ(reply["retCode"], 0) << reply.dump();
    return reply.value("scId", "");
}

} // namespace

TEST(Scenes, SceneInfoHasTheLinesOfTheScene)
{
    TestServer server;
    const SeedData seed = loadSeedData(KOUTOU_SOURCE_SEED_DIR);
    for (const SeedSceneEntry &entry : seed.scenes) {
        const json reply = server.post("/logic/content/getSceneInfo",
                                       {{"userId", kUser}, {"scId", entry.scene.id}});
        // Must stop the test here: the reply is const, and indexing a const json with a missing
        // key is undefined behaviour.
        ASSERT_EQ(reply["retCode"], 0) << entry.scene.id;
        const json &info = reply["sceneInfo"];
        EXPECT_EQ(info["scId"], entry.scene.id);
        EXPECT_EQ(info["type"], entry.scene.type);
        // Guards the loop below, which indexes the reply by the seed's line numbers.
        ASSERT_EQ(info["contentItems"].size(), entry.scene.lines.size());
        for (std::size_t i = 0; i < entry.scene.lines.size(); ++i) {
            EXPECT_EQ(info["contentItems"][i]["en"], entry.scene.lines[i].en);
            EXPECT_EQ(info["contentItems"][i]["cn"], entry.scene.lines[i].cn);
            EXPECT_EQ(info["contentItems"][i]["role"], entry.scene.lines[i].role);
        }
    }
    const json unknown =
        server.post("/logic/content/getSceneInfo", {{"userId", kUser}, {"scId", "no-such-scene"}});
    EXPECT_EQ(unknown["retCode"], 2);
    // Even a failed lookup keeps the sceneInfo key in its reply; only its presence is checked, not
    // its content.
    EXPECT_TRUE(unknown.contains("sceneInfo"));
}

TEST(Scenes, ACoursePracticeIdGivesTheTaskLines)
{
    TestServer server;
    const SeedData seed = loadSeedData(KOUTOU_SOURCE_SEED_DIR);
    const LevelCourses &level = seed.courses.front();
    const CourseUnit &unit = level.units.front();
    // The id is built from level, unit, part and learner, joined by underscores. The part decides
    // the reply's type: dialogA gives DIALOG here, and words gives WORD below.
    const std::string id = "QXCourse_" + level.level + "_" + unit.id + "_dialogA_" + kUser;
    const json info =
        server.post("/logic/content/getSceneInfo", {{"userId", kUser}, {"scId", id}})["sceneInfo"];
    EXPECT_EQ(info["scId"], id);
    EXPECT_EQ(info["type"], "DIALOG");
    // The seed's first dialogA entry is a header, so 5 entries must give 4 content items. An empty
    // dialogA would wrap the unsigned subtraction to a huge number and fail here.
    ASSERT_EQ(info["contentItems"].size(), unit.dialogA.size() - 1) << "the header is no line";
    EXPECT_FALSE(info["contentItems"][0]["role"].get<std::string>().empty());
    const json words =
        server.post("/logic/content/getSceneInfo",
                    {{"userId", kUser},
                     {"scId", "QXCourse_" + level.level + "_" + unit.id + "_words_" + kUser}});
    EXPECT_EQ(words["sceneInfo"]["type"], "WORD");
    EXPECT_EQ(words["sceneInfo"]["contentItems"][0]["en"], unit.words.front().text);
}

TEST(Scenes, SystemPagesWalkEveryRecommendedSceneOnceInOrder)
{
    TestServer server;
    const SeedData seed = loadSeedData(KOUTOU_SOURCE_SEED_DIR);
    std::vector<std::string> walked;
    // Ends on the first page with fewer than 4 scenes. Ten scenes come as 4, 4 and 2; eight come
    // as 4, 4 and an empty page, so an exact multiple of 4 costs one more request.
    for (int start = 0;; start += 4) {
        const json reply =
            page(server, "/logic/content/getRecommendScene", {{"type", "system"}}, start, 4);
        ASSERT_EQ(reply["retCode"], 0);
        const auto ids = idsOf(reply);
        walked.insert(walked.end(), ids.begin(), ids.end());
        if (ids.size() < 4) {
            break;
        }
    }
    ASSERT_EQ(walked.size(), seed.scenes.size());
    // A set drops repeats, so equal sizes mean no scene came up on two pages.
    EXPECT_EQ(std::set<std::string>(walked.begin(), walked.end()).size(), walked.size());
    // Only the head of the walk has a fixed order here; scenes outside the recommended list may
    // follow in any order.
    for (std::size_t i = 0; i < seed.recommendedScenes.size(); ++i) {
        EXPECT_EQ(walked[i], seed.recommendedScenes[i]) << "the recommended order comes first";
    }
    // A count above the page cap gets a full page of the cap.
    const json all =
        page(server, "/logic/content/getRecommendScene", {{"type", "system"}}, 0, 100000);
    // The cap is 100: a seed of 30 scenes would give 30, one of 250 would give 100.
    EXPECT_EQ(all["SceneInfoItems"].size(), std::min<std::size_t>(seed.scenes.size(), 100));
    // A start past the last scene gives an empty list, not a missing one.
    EXPECT_TRUE(page(server, "/logic/content/getRecommendScene", {{"type", "system"}}, 100000,
                     10)["SceneInfoItems"]
                    .empty());
}

TEST(Scenes, SummariesCarryEveryKeyTheCardsRead)
{
    TestServer server;
    const json reply =
        page(server, "/logic/content/getRecommendScene", {{"type", "system"}}, 0, 100);
    for (const json &item : reply["SceneInfoItems"]) {
        for (const char *key : {"scId", "title", "type", "isFavorite", "imageURLs", "text",
                                "difficult", "times", "roles"}) {
            EXPECT_TRUE(item.contains(key)) << key << " in " << item.dump();
        }
        ASSERT_FALSE(item["imageURLs"].empty());
        const std::string url = item["imageURLs"][0];
        // rfind with position 0 tries a match at the start only, so this is a prefix test. The
        // port has to be the one this server listens on.
        EXPECT_EQ(url.rfind("http://127.0.0.1:" + std::to_string(server.port()) + "/pictures/", 0),
                  0u)
            << url;
        // The url is fetched exactly as the reply gave it, so a well-formed link to a missing
        // picture fails too.
        const auto picture = server.get(url);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200) << url;
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    }
    // Paths that climb out of the picture or photo folder, plainly or with percent-encoded dots,
    // must get the same 404 as a picture that does not exist.
    for (const char *path :
         {"/pictures/../koutou.db", "/pictures/scenes/none.png", "/pictures/%2e%2e/levels.json",
          "/photos/../../etc/passwd", "/photos/00000000000000000000000000000000.jpg"}) {
        const auto result = server.get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
}

TEST(Scenes, OwnScenesAreListedNewestFirstAndDeletedOnlyByTheirOwner)
{
    TestServer server;
    const std::string other = "13500000000";
    ASSERT_EQ(server.signIn(other)["retCode"], 0);
    // The order of these calls matters: the second scene is added later and so must be listed
    // first. The foreign one must not appear in this learner's list at all.
    const std::string first = addScene(server, kUser, "How are you?");
    const std::string second =
        addScene(server, kUser, "Where is the station, please? It is near the bank.");
    const std::string foreign = addScene(server, other, "Hello there.");

    const auto own = [&] {
        return idsOf(page(server, "/logic/content/getRecommendScene", {{"type", "user"}}, 0, 10));
    };
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(own(), (std::vector<std::string>{second, first}));
    const json summary = page(server, "/logic/content/getRecommendScene", {{"type", "user"}}, 0,
                              1)["SceneInfoItems"][0];
    // The title is the first 24 characters of the first line plus an ellipsis, even where that
    // cuts a word: "please" ends after "pl".
    EXPECT_EQ(summary["title"], "Where is the station, pl…");
    EXPECT_EQ(summary["roles"], (json{"A", "B"}));
    EXPECT_FALSE(summary["imageURLs"].empty())
        << "a scene without photos shows the fallback picture";

    struct Case
    {
        std::string scId;
        int retCode;
    };
    // Run in order on one server: the first scene is deleted with 0, and a second try no longer
    // finds it and gets 2. Code 3 refuses a scene that is not the learner's own.
    const Case cases[] = {
        {foreign, 3}, {"hotel-check-in", 3}, {"no-such-scene", 2}, {first, 0}, {first, 2}};
    for (const Case &c : cases) {
        EXPECT_EQ(server.post("/logic/content/deleteScene",
                              {{"userId", kUser}, {"scId", c.scId}})["retCode"],
                  c.retCode)
            << c.scId;
    }
    EXPECT_EQ(own(), (std::vector<std::string>{second}));
    // Reading another learner's scene answers 2, as for an unknown id, while deleting it above
    // answers 3.
    EXPECT_EQ(server.post("/logic/content/getSceneInfo",
                          {{"userId", kUser}, {"scId", foreign}})["retCode"],
              2)
        << "another learner's scene stays private";
    EXPECT_EQ(
        server.post("/logic/content/getSceneInfo", {{"userId", kUser}, {"scId", first}})["retCode"],
        0)
        << "a deleted scene still opens from the history";
}

TEST(Scenes, FavoritesAreIdempotentAndListedNewestFirst)
{
    TestServer server;
    // A separate learner, because the exact lists expected below leave no room for favorites from
    // elsewhere.
    const std::string user = "13300000000";
    ASSERT_EQ(server.signIn(user)["retCode"], 0);
    const auto favorite = [&](const std::string &scId, bool on) {
        return server.post(on ? "/logic/content/favoriteScene" : "/logic/content/unfavoriteScene",
                           {{"userId", user}, {"scId", scId}});
    };
    const auto listed = [&] {
        json body{{"userId", user}, {"start", 0}, {"count", 10}};
        return idsOf(server.post("/logic/content/getFavoriteScene", body));
    };
    const SeedData seed = loadSeedData(KOUTOU_SOURCE_SEED_DIR);
    const std::string a = seed.scenes[0].scene.id;
    const std::string b = seed.scenes[1].scene.id;
    EXPECT_EQ(favorite(a, true)["retCode"], 0);
    EXPECT_EQ(favorite(b, true)["retCode"], 0);
    EXPECT_EQ(favorite(a, true)["retCode"], 0);
    // The repeated favorite of a neither lists it twice nor moves it to the front; a renewed time
    // would give a, b.
    EXPECT_EQ(listed(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(favorite(b, false)["retCode"], 0);
    EXPECT_EQ(favorite(b, false)["retCode"], 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{a}));
    EXPECT_EQ(favorite("no-such-scene", true)["retCode"], 2);

    json body{{"userId", user}, {"type", "system"}, {"start", 0}, {"count", 100}};
    const json system = server.post("/logic/content/getRecommendScene", body);
    for (const json &item : system["SceneInfoItems"]) {
        // Only a is still marked: b was a favorite for a while, so its flag must have gone back to
        // false.
        EXPECT_EQ(item["isFavorite"], item["scId"] == a) << item["scId"];
    }
    // Deleting an own favorite scene takes it off the favorites.
    const std::string own = addScene(server, user, "Good morning.");
    favorite(own, true);
    EXPECT_EQ(listed().front(), own);
    server.post("/logic/content/deleteScene", {{"userId", user}, {"scId", own}});
    EXPECT_EQ(listed(), (std::vector<std::string>{a}));
}

// The recommended list's replies are kept ready by what they were made of:
// each write of a learner's marks shows in the next read, one learner's
// marks never in another's list, and the pictures follow the address the
// request was sent to.
TEST(Scenes, TheRecommendedListFollowsEveryMarkAtOnce)
{
    TestServer server;
    const std::string learner = "13600000000";
    const std::string other = "13400000000";
    ASSERT_EQ(server.signIn(learner)["retCode"], 0);
    ASSERT_EQ(server.signIn(other)["retCode"], 0);
    // Maps each scene id to its favorite flag and practice count, so two whole lists can be
    // compared with ==, whatever their order.
    const auto listed = [&](const std::string &user) {
        const json reply =
            server.post("/logic/content/getRecommendScene",
                        {{"userId", user}, {"type", "system"}, {"start", 0}, {"count", 10}});
        std::map<std::string, std::pair<bool, int>> marks;
        for (const json &item : reply.at("SceneInfoItems")) {
            marks[item.at("scId")] = {item.at("isFavorite").get<bool>(),
                                      item.at("times").get<int>()};
        }
        return marks;
    };
    const auto before = listed(learner);
    ASSERT_FALSE(before.empty());
    const std::string scId = before.begin()->first;
    ASSERT_EQ(before.at(scId), std::make_pair(false, 0));
    // Both lists have now been read before the first write, so a reply kept from here and wrongly
    // used again would show old marks below.
    ASSERT_EQ(listed(other), before);

    ASSERT_EQ(server.post("/logic/content/favoriteScene",
                          {{"userId", learner}, {"scId", scId}})["retCode"],
              0);
    EXPECT_EQ(listed(learner).at(scId), std::make_pair(true, 0));
    // Sent as the request's reportInfo, this object holds a reportInfo of its own with the scores;
    // the two levels are both needed.
    const json practice{
        {"scId", scId},
        {"scType", "DIALOG"},
        {"reportInfo",
         {{"totalScore", 80}, {"fluScore", 80}, {"pronScore", 80}, {"sentInfo", json::array()}}}};
    // The list is read after each report, not just at the end, so a reply kept after the first one
    // would fail at 2.
    for (int times = 1; times <= 2; ++times) {
        ASSERT_EQ(server.post("/logic/content/addPracticeReport",
                              {{"userId", learner}, {"reportInfo", practice}})["retCode"],
                  0);
        EXPECT_EQ(listed(learner).at(scId), std::make_pair(true, times));
    }
    EXPECT_EQ(listed(other), before) << "another learner's list shows only their own marks";
    ASSERT_EQ(server.post("/logic/content/unfavoriteScene",
                          {{"userId", learner}, {"scId", scId}})["retCode"],
              0);
    // Taking the favorite away leaves the practice count at 2; the two marks are independent.
    EXPECT_EQ(listed(learner).at(scId), std::make_pair(false, 2));

    // The same request sent to another address names that address in its pictures.
    for (const std::string host : {"phone.example:8080", "10.0.0.2"}) {
        // The request is written by hand so that its Host header can differ from the address
        // really connected to. Content-Length must be the body's size in bytes, and the blank line
        // must come before the body.
        RawConnection connection(server.port());
        const std::string body =
            json{{"userId", learner}, {"type", "system"}, {"start", 0}, {"count", 10}}.dump();
        ASSERT_TRUE(connection.send(
            "POST /logic/content/getRecommendScene HTTP/1.1\r\nHost: " + host +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body));
        const auto reply = connection.readReply();
        ASSERT_TRUE(reply);
        const json items = json::parse(reply->body).at("SceneInfoItems");
        ASSERT_FALSE(items.empty());
        const std::string url = items[0]["imageURLs"][0];
        EXPECT_EQ(url.rfind("http://" + host + "/pictures/", 0), 0u) << url;
    }
    EXPECT_EQ(server.post("/logic/content/getRecommendScene", {{"userId", "13999999999"},
                                                               {"type", "system"},
                                                               {"start", 0},
                                                               {"count", 10}})["retCode"],
              2)
        << "an unknown learner gets no list";
}

// The lists read a page together with the learner's favorites and practice
// counts: each learner sees his own marks and never another's.
TEST(Scenes, TheListsCarryOnlyTheAskingLearnersMarks)
{
    TestServer server;
    const std::string a = "13300000001";
    const std::string b = "13300000002";
    ASSERT_EQ(server.signIn(a)["retCode"], 0);
    ASSERT_EQ(server.signIn(b)["retCode"], 0);
    const std::string own = addScene(server, a, "Where is the station?");
    const std::string system = loadSeedData(KOUTOU_SOURCE_SEED_DIR).scenes[1].scene.id;
    // Both scenes get one favorite and two reports from learner a, so each should show (true, 2)
    // for a and nothing for b.
    for (const std::string &scId : {own, system}) {
        ASSERT_EQ(
            server.post("/logic/content/favoriteScene", {{"userId", a}, {"scId", scId}})["retCode"],
            0);
        for (int i = 0; i < 2; ++i) {
            const json practice{{"scId", scId},
                                {"scType", "DIALOG"},
                                {"reportInfo",
                                 {{"totalScore", 70},
                                  {"fluScore", 70},
                                  {"pronScore", 70},
                                  {"sentInfo", json::array()}}}};
            ASSERT_EQ(server.post("/logic/content/addPracticeReport",
                                  {{"userId", a}, {"reportInfo", practice}})["retCode"],
                      0);
        }
    }
    // The type picks the endpoint as well as the list: "favorites" goes to getFavoriteScene, the
    // others to getRecommendScene.
    const auto marks = [&](const std::string &learner, const char *type) {
        std::map<std::string, std::pair<bool, int>> found;
        const bool favorites = std::string(type) == "favorites";
        const json reply = server.post(
            favorites ? "/logic/content/getFavoriteScene" : "/logic/content/getRecommendScene",
            {{"userId", learner}, {"type", type}, {"start", 0}, {"count", 100}});
        for (const json &item : reply.at("SceneInfoItems")) {
            found[item["scId"]] = {item["isFavorite"].get<bool>(), item["times"].get<int>()};
        }
        return found;
    };
    const auto systemOfA = marks(a, "system");
    const auto systemOfB = marks(b, "system");
    // With equal sizes, finding each of a's ids in b's list below proves that both see the same
    // scenes.
    ASSERT_EQ(systemOfA.size(), systemOfB.size());
    for (const auto &[scId, mark] : systemOfA) {
        // Exactly one system scene carries marks. If a's own scene slipped into this list, its
        // (true, 2) would fail against the expected (false, 0).
        EXPECT_EQ(mark, (scId == system ? std::pair(true, 2) : std::pair(false, 0))) << scId;
        EXPECT_EQ(systemOfB.at(scId), std::pair(false, 0)) << scId;
    }
    EXPECT_EQ(marks(a, "user"), (std::map<std::string, std::pair<bool, int>>{{own, {true, 2}}}));
    EXPECT_TRUE(marks(b, "user").empty());
    // Maps compare by key, so this checks which scenes and marks are there, not their newest-first
    // order.
    EXPECT_EQ(marks(a, "favorites"),
              (std::map<std::string, std::pair<bool, int>>{{own, {true, 2}}, {system, {true, 2}}}));
    EXPECT_TRUE(marks(b, "favorites").empty());
    // A learner without an account (a page and no learner) gets no list.
    for (const char *type : {"system", "user", "favorites"}) {
        const json unknown =
            server.post(std::string(type) == "favorites" ? "/logic/content/getFavoriteScene"
                                                         : "/logic/content/getRecommendScene",
                        {{"userId", "13300000009"}, {"type", type}, {"start", 0}, {"count", 10}});
        EXPECT_EQ(unknown["retCode"], 2) << type;
        EXPECT_EQ(unknown["ErrorMsg"], "用户不存在") << type;
        // The refusal still carries the list as an empty array, not null or a missing key.
        EXPECT_EQ(unknown["SceneInfoItems"], json::array()) << type;
    }
}
