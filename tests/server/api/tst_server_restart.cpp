// The real koutou-server binary: what it acknowledged survives kill -9, and
// restarting never duplicates the seed or overwrites the learner's data.
#include "Base64.h"
#include "DataBounds.h"
#include "SeedData.h"
#include "ServerChild.h"
#include "TestEngines.h"
#include "TestPostgres.h"
#include "TestServer.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace koutou::test;
using nlohmann::json;

namespace {

// The server on a port of its own choosing over a data folder that outlives it.
class ServerProcess
{
public:
    explicit ServerProcess(const std::filesystem::path &dataDir) : m_server(options(dataDir)) {}

    // Check this before the first post; the tests print the server's output when it is false.
    bool ready() const { return m_server.ready(); }
    std::string output() const { return m_server.output(); }

    json post(const std::string &path, const json &body)
    {
        // Each request opens a client of its own, so no connection to a killed process is carried
        // over.
        httplib::Client client("127.0.0.1", m_server.port());
        const auto result = client.Post(path.c_str(), body.dump(), "text/plain");
        // A request without a reply gives a null JSON, whose retCode is not equal to 0, so the
        // caller's check fails. A body that is not JSON gives a discarded value instead of an
        // exception from parse.
        return result ? json::parse(result->body, nullptr, false) : json();
    }

    void kill9() { m_server.kill(); }

private:
    // Static because it runs in the constructor's initializer list, before m_server exists.
    static koutou::test::ServerChildOptions options(const std::filesystem::path &dataDir)
    {
        koutou::test::ServerChildOptions options;
        options.dataDir = dataDir;
        // The same data folder gives the same store.
        const std::string store = TestServer::storeFor(dataDir);
        // Without a store name no argument is passed, and the child is left with the data folder
        // alone.
        if (!store.empty()) {
            options.arguments = {"--store", store};
        }
        return options;
    }

    koutou::test::ServerChild m_server;
};

} // namespace

TEST(Restart, AcknowledgedWritesSurviveKillNine)
{
    // Declared outside the blocks below so that each server started in this test opens the same
    // folder.
    TempDir dataDir;
    // The seeded learner already has practices and favorites. That makes it possible to see
    // whether a restart brings the seed back over the learner's own changes.
    const std::string user = TestServer::kSeedLearner;
    // The empty sentInfo is written as json::array() because empty braces would make it null, and
    // the stored report is later compared exactly.
    json practice{
        {"scId", "hotel-check-in"},
        {"scType", "DIALOG"},
        {"reportInfo",
         {{"totalScore", 88}, {"fluScore", 80}, {"pronScore", 96}, {"sentInfo", json::array()}}}};
    std::size_t systemScenes = 0;
    std::size_t historyBefore = 0;
    std::string ownScene;
    {
        ServerProcess server(dataDir.path());
        ASSERT_TRUE(server.ready()) << server.output();
        systemScenes =
            server
                .post("/logic/content/getRecommendScene", {{"userId", user},
                                                           {"type", "system"},
                                                           {"start", 0},
                                                           {"count", 100}})["SceneInfoItems"]
                .size();
        // Counts the practices that came with the seed, before the test adds its own.
        historyBefore =
            server
                .post("/logic/content/getPracticeHistory",
                      {{"userId", user}, {"start", 0}, {"count", 100}})["SceneInfoItems"]
                .size();
        // Each write is asserted to be acknowledged, since only an acknowledged write has to
        // survive the kill.
        ASSERT_EQ(server.post("/logic/user/updateNickName",
                              {{"userId", user}, {"nickName", "阿明"}})["retCode"],
                  0);
        ASSERT_EQ(server.post("/logic/content/addPracticeReport",
                              {{"userId", user}, {"reportInfo", practice}})["retCode"],
                  0);
        // This scene is a favorite from the seed. Importing the learner's favorites again at the
        // next start would undo the removal.
        ASSERT_EQ(server.post("/logic/content/unfavoriteScene",
                              {{"userId", user}, {"scId", "fruit-words"}})["retCode"],
                  0);
        const json added =
            server.post("/logic/content/addScene",
                        {{"userId", user},
                         {"type", "WORD"},
                         {"contentItems", {{{"role", ""}, {"en", "kiwi"}, {"cn", nullptr}}}}});
        ASSERT_EQ(added["retCode"], 0);
        // The server chooses the id, so it is kept to recognise the scene after the restarts.
        ownScene = added["scId"];
        // The kill comes straight after the last acknowledged write, so that write must already be
        // durable when its reply is sent.
        server.kill9();
    }
    // The first round opens what the killed process left behind. The second shows that a start
    // adds nothing by itself: a history growing with each start would differ from historyBefore +
    // 1.
    for (int restart = 0; restart < 2; ++restart) {
        ServerProcess server(dataDir.path());
        ASSERT_TRUE(server.ready()) << server.output();
        EXPECT_EQ(
            server.post("/logic/user/getUserInfo", {{"userId", user}})["userInfo"]["nickName"],
            "阿明");
        const json history = server.post("/logic/content/getPracticeHistory",
                                         {{"userId", user}, {"start", 0}, {"count", 100}});
        ASSERT_EQ(history["SceneInfoItems"].size(), historyBefore + 1)
            << "the seed practices are not added again";
        // The history starts with the newest entry, so item 0 is the practice submitted before the
        // kill and not one from the seed.
        const json stored =
            server.post("/logic/content/getPracticeInfoById",
                        {{"userId", user}, {"reportId", history["SceneInfoItems"][0]["reportId"]}});
        EXPECT_EQ(stored["ReportInfo"], practice);
        const json favorites = server.post("/logic/content/getFavoriteScene",
                                           {{"userId", user}, {"start", 0}, {"count", 100}});
        for (const json &item : favorites["SceneInfoItems"]) {
            EXPECT_NE(item["scId"], "fruit-words") << "the seed favorite removed stays removed";
        }
        const json own =
            server.post("/logic/content/getRecommendScene",
                        {{"userId", user}, {"type", "user"}, {"start", 0}, {"count", 10}});
        // Asserted before item 0 is read, because indexing past the end of a constant JSON array
        // is undefined.
        ASSERT_FALSE(own["SceneInfoItems"].empty());
        EXPECT_EQ(own["SceneInfoItems"][0]["scId"], ownScene);
        // The system scenes must neither double nor shrink when the server meets its seed again.
        EXPECT_EQ(server
                      .post("/logic/content/getRecommendScene", {{"userId", user},
                                                                 {"type", "system"},
                                                                 {"start", 0},
                                                                 {"count", 100}})["SceneInfoItems"]
                      .size(),
                  systemScenes);
        server.kill9();
    }
}

TEST(SeedImport, AChangedSeedUpdatesTheSystemScenesAndKeepsTheLearnersData)
{
    TempDir seedDir;
    TempDir dataDir;
    // The test edits and deletes seed files, so it works on a copy and leaves the source folder as
    // it is.
    std::filesystem::copy(KOUTOU_SOURCE_SEED_DIR, seedDir.path(),
                          std::filesystem::copy_options::recursive);
    // Loaded before the edits, so its number of scenes is the starting point for the counts below.
    const koutou::SeedData seed = koutou::loadSeedData(seedDir.path());
    // A scene the learner file does not name leaves the seed (and its list
    // of recommended scenes).
    std::set<std::string> named(seed.learner.favorites.begin(), seed.learner.favorites.end());
    // Practices refer to scenes just as favorites do, so their scenes have to stay as well.
    for (const koutou::SeedPractice &practice : seed.learner.practices) {
        named.insert(practice.record.scId);
    }
    std::string leaving;
    for (const koutou::SeedSceneEntry &entry : seed.scenes) {
        if (named.count(entry.scene.id) == 0) {
            leaving = entry.scene.id;
            break;
        }
    }
    // If the learner file named every scene, none could be removed and the rest of the test would
    // have no subject.
    ASSERT_FALSE(leaving.empty());
    // Taken from the learner's favorites, so it can never be the leaving scene, which was chosen
    // for not being named there.
    const std::string renamed = seed.learner.favorites.front();
    const std::string user = "13877776666";
    // Collects the ids in a set, so the sizes compared below are numbers of distinct scenes.
    const auto systemIds = [&](TestServer &server) {
        std::set<std::string> ids;
        const json reply =
            server.post("/logic/content/getRecommendScene",
                        {{"userId", user}, {"type", "system"}, {"start", 0}, {"count", 100}});
        for (const json &item : reply["SceneInfoItems"]) {
            ids.insert(item["scId"].get<std::string>());
        }
        return ids;
    };

    std::string own;
    {
        // The block ends this server's life before the seed is edited, so the second server is the
        // first to see the changes.
        TestServer server({}, dataDir.path(), seedDir.path());
        ASSERT_EQ(server.signIn(user)["retCode"], 0);
        ASSERT_EQ(systemIds(server).size(), seed.scenes.size());
        // The learner marks both scenes: one is about to leave the seed and the other to change
        // its title, which shows both effects in one list.
        server.post("/logic/content/favoriteScene", {{"userId", user}, {"scId", leaving}});
        server.post("/logic/content/favoriteScene", {{"userId", user}, {"scId", renamed}});
        own = server.post(
            "/logic/content/addScene",
            {{"userId", user},
             {"type", "WORD"},
             {"contentItems", {{{"role", ""}, {"en", "plum"}, {"cn", nullptr}}}}})["scId"];
    }

    const std::filesystem::path sceneFile = seedDir.path() / "scenes" / (renamed + ".json");
    json scene = json::parse(std::ifstream(sceneFile));
    scene["title"] = "改过的标题";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next server reads it.
    std::ofstream(sceneFile) << scene.dump(2);
    // The scene has to go from two places: its own file here, and the list of recommended scenes
    // below.
    std::filesystem::remove(seedDir.path() / "scenes" / (leaving + ".json"));
    const std::filesystem::path recommendFile = seedDir.path() / "recommend.json";
    json recommend = json::parse(std::ifstream(recommendFile));
    json kept = json::array();
    for (const json &id : recommend["scenes"]) {
        if (id != leaving) {
            kept.push_back(id);
        }
    }
    recommend["scenes"] = kept;
    std::ofstream(recommendFile) << recommend.dump(2);

    // Same data folder, changed seed: the checks from here on show what the second import altered
    // and what it left alone.
    TestServer server({}, dataDir.path(), seedDir.path());
    const std::set<std::string> ids = systemIds(server);
    // One scene fewer than before: a scene gone from the seed also leaves the list of a database
    // that already held it.
    EXPECT_EQ(ids.size(), seed.scenes.size() - 1);
    EXPECT_EQ(ids.count(leaving), 0u);
    EXPECT_EQ(server.post("/logic/content/getSceneInfo",
                          {{"userId", user}, {"scId", renamed}})["sceneInfo"]["title"],
              "改过的标题");
    const json favorites = server.post("/logic/content/getFavoriteScene",
                                       {{"userId", user}, {"start", 0}, {"count", 10}});
    ASSERT_EQ(favorites["SceneInfoItems"].size(), 1u)
        << "the scene that left the seed is no longer listed";
    // The favorite shows the new title, so the list takes it from the current scene and not from
    // the time it was marked.
    EXPECT_EQ(favorites["SceneInfoItems"][0]["title"], "改过的标题");
    const json mine =
        server.post("/logic/content/getRecommendScene",
                    {{"userId", user}, {"type", "user"}, {"start", 0}, {"count", 10}});
    // The learner's own scene is not in the seed either, yet the import must not treat it as one
    // that left.
    ASSERT_EQ(mine["SceneInfoItems"].size(), 1u);
    EXPECT_EQ(mine["SceneInfoItems"][0]["scId"], own);
    // The account is still known without signing in again.
    EXPECT_EQ(server.post("/logic/user/getUserInfo", {{"userId", user}})["retCode"], 0);
}

// A data file of the first schema (no roles beside the scenes' lines, no
// practice counts) is upgraded in place: every scene's roles are filled from
// its lines and the counts from the reports, so the lists show what they
// showed before.
TEST(SchemaUpgrade, ScenesOfAnOlderFileGetTheirRolesAndPracticeCounts)
{
    if (testsPostgres()) {
        GTEST_SKIP() << "an upgrade from SQLite's schema 1: PostgreSQL's schema begins at 4";
    }
    TempDir dataDir;
    const std::string user = "13877775555";
    // Maps each scene id to a pair of its roles and its practice count, over the system and the
    // user list. The pair becomes a JSON array because its first element is an array and not a
    // string. Taken before and after the upgrade, the two maps can be compared whole.
    const auto lists = [&](TestServer &server) {
        std::map<std::string, json> roles;
        for (const char *type : {"system", "user"}) {
            const json reply =
                server.post("/logic/content/getRecommendScene",
                            {{"userId", user}, {"type", type}, {"start", 0}, {"count", 100}});
            for (const json &item : reply["SceneInfoItems"]) {
                roles[item["scId"].get<std::string>()] = {item["roles"], item["times"]};
            }
        }
        return roles;
    };
    std::map<std::string, json> before;
    std::string own;
    {
        TestServer server({}, dataDir.path());
        ASSERT_EQ(server.signIn(user)["retCode"], 0);
        // Ann speaks twice, so three lines have to give two roles in the order of first
        // appearance: Ann, Bob.
        own = server.post("/logic/content/addScene",
                          {{"userId", user},
                           {"type", "DIALOG"},
                           {"contentItems",
                            {{{"role", "Ann"}, {"en", "Hello."}, {"cn", nullptr}},
                             {{"role", "Bob"}, {"en", "Hi, Ann."}, {"cn", nullptr}},
                             {{"role", "Ann"}, {"en", "Bye."}, {"cn", nullptr}}}}})["scId"];
        // Two reports give the scene a practice count of 2. Their voice ids, played#0 and
        // played#1, have no recordings yet; the rows are inserted directly further down.
        for (int i = 0; i < 2; ++i) {
            const json report{{"scId", own},
                              {"scType", "DIALOG"},
                              {"reportInfo",
                               {{"totalScore", 80},
                                {"fluScore", 80},
                                {"pronScore", 80},
                                {"sentInfo",
                                 {{{"voiceId", "played#" + std::to_string(i)},
                                   {"en", "Hello."},
                                   {"score", 80},
                                   {"cn", ""}}}}}}};
            ASSERT_EQ(server.post("/logic/content/addPracticeReport",
                                  {{"userId", user}, {"reportInfo", report}})["retCode"],
                      0);
        }
        // Read while this server still runs, since the tables are changed once the block has
        // ended.
        before = lists(server);
    }
    ASSERT_EQ(before.at(own), json::array({json::array({"Ann", "Bob"}), 2}));
    std::size_t withRoles = 0;
    for (const auto &[id, summary] : before) {
        withRoles += summary[0].empty() ? 0 : 1;
    }
    // The scene added above accounts for one, so more than one means that seed scenes also have
    // roles for the upgrade to rebuild.
    ASSERT_GT(withRoles, 1u) << "the seed has dialog scenes";
    {
        // The server is gone by now, so nothing else uses the file. Opening it without the create
        // flag makes a wrong path fail instead of starting an empty database.
        SQLite::Database db((dataDir.path() / "koutou.db").string(), SQLite::OPEN_READWRITE);
        db.exec("ALTER TABLE scenes DROP COLUMN roles");
        db.exec("ALTER TABLE scenes DROP COLUMN listed");
        db.exec("DROP TABLE practice_counts");
        db.exec("DROP TABLE report_voices");
        // The version must match the columns and tables removed above; it is what marks the file
        // as one of the first schema.
        db.exec("UPDATE schema_version SET version = 1");
        // The reports' recordings, older than more loose ones than are kept.
        SQLite::Statement put(db, "INSERT OR REPLACE INTO recordings (user_id, voice_id, pcm, "
                                  "created_at) VALUES (?, ?, x'0100', ?)");
        // Rows 0 and 1 belong to the reports and the rest are loose, numbered from loose#2, which
        // makes exactly kLooseRecordings of them. The row number is also the creation time, so the
        // reports' recordings are the oldest and would be the first to go if they were taken for
        // loose ones.
        for (int i = 0; i < koutou::data_bounds::kLooseRecordings + 2; ++i) {
            const std::string voiceId =
                i < 2 ? "played#" + std::to_string(i) : "loose#" + std::to_string(i);
            put.bind(1, user);
            put.bind(2, voiceId);
            put.bind(3, i);
            put.exec();
            // SQLite takes new values for a statement only after a reset; all three are bound
            // again on each pass.
            put.reset();
        }
    }
    auto calls = std::make_shared<koutou::test::EngineCalls>();
    // This start meets the older file and upgrades it. The test engines are there for the scoring
    // request below.
    TestServer server([calls](const koutou::EngineContext &) { return makeTestEngines(calls); },
                      dataDir.path());
    // Equal maps mean the same scenes with the same roles and counts, so what is rebuilt from
    // lines and reports agrees with what was kept while they were being written.
    EXPECT_EQ(lists(server), before);
    // One more scored recording bounds the loose ones: the reports' recordings
    // are known as theirs after the upgrade, and stay.
    const json scored =
        server.post("/logic/api/qxScore",
                    {{"userId", user},
                     {"text", "Hello"},
                     {"audioData", koutou::base64::encode(std::vector<std::uint8_t>(3200, 1))},
                     {"voiceId", "new#0#1"}});
    // Asserted because the checks below depend on this recording having been stored: it is the one
    // that takes the loose recordings over their limit.
    ASSERT_EQ(scored["retCode"], 0) << scored.dump();
    for (const char *voiceId : {"played#0", "played#1", "new#0#1"}) {
        EXPECT_EQ(server.post("/logic/content/getAudioData",
                              {{"userId", user}, {"voiceId", voiceId}})["retCode"],
                  0)
            << voiceId;
    }
    // With the new recording there is one loose recording too many, and loose#2 is the oldest of
    // them, so it is the one dropped.
    EXPECT_NE(server.post("/logic/content/getAudioData",
                          {{"userId", user}, {"voiceId", "loose#2"}})["retCode"],
              0);
}
