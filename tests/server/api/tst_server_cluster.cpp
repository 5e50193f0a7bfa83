// Three koutou-server instances on one PostgreSQL store behind HAProxy, as
// deploy/run-cluster starts them: what one instance takes, another serves,
// and an instance killed during a burst of writes loses none that it
// acknowledged while the others go on answering.
#include "ClusterChild.h"
#include "FreePort.h"
#include "TestPostgres.h"
#include "TestServer.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace koutou::test;
using nlohmann::json;

namespace {

// Each call opens a connection of its own. A transfer that fails yields a null json, and a body
// that is not JSON yields a discarded value, because the last argument of parse turns its
// exceptions off.
json post(int port, const std::string &path, const json &body)
{
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60);
    const auto result = client.Post(path.c_str(), body.dump(), "text/plain");
    return result ? json::parse(result->body, nullptr, false) : json();
}

// Builds the inner report for both the write and the comparison after reading back, so the two
// differ only if the server changed something. Only the total score varies, which tells one report
// from another.
json practice(const std::string &scId, int score)
{
    return {{"scId", scId},
            {"scType", "DIALOG"},
            {"reportInfo",
             {{"totalScore", score},
              {"fluScore", 80},
              {"pronScore", 90},
              {"sentInfo", json::array()}}}};
}

} // namespace

TEST(Cluster, InstancesShareEverythingAndAKilledOneLosesNoAcknowledgedWrite)
{
    // The shell's status is nonzero when haproxy is not on the path, so a machine without the
    // tools skips the test and does not fail it.
    if (PostgresCluster::binaries().empty() || std::system("command -v haproxy > /dev/null") != 0) {
        GTEST_SKIP() << "PostgreSQL's binaries or HAProxy are not installed: the cluster is not "
                        "tested (scripts/install-deps installs them)";
    }
    TempDir workdir;
    const int port = freeLoopbackPortBlock(40);
    // Two parent_path steps lead from the binary to the folder above its own:
    // /b/server/koutou-server gives /b. Being declared after workdir, the cluster is destroyed
    // before the folder object whose path it was given.
    ClusterChild cluster({KOUTOU_RUN_CLUSTER,
                          std::filesystem::path(KOUTOU_SERVER_BINARY).parent_path().parent_path(),
                          workdir.path(), port});
    ASSERT_TRUE(cluster.waitUntilReady()) << "see " << workdir.path();

    // A code asked through one instance is accepted through another.
    const auto signIn = [&](const std::string &phone, int asked, int accepted) {
        const json requested = post(cluster.instancePort(asked), "/logic/user/getVerifyCode",
                                    {{"qxId", "QXOO1"}, {"phoneNumber", phone}});
        EXPECT_EQ(requested["retCode"], 0) << requested.dump();
        // The code is looked up by the index of the instance that was asked, while the login goes
        // to the other one, so it succeeds only if the two share the pending code.
        const json login =
            post(cluster.instancePort(accepted), "/logic/user/loginByPhone",
                 {{"phoneNumber", phone}, {"code", cluster.loggedCode(asked, phone)}});
        // The default of -1 keeps a reply without a retCode from passing as success.
        return login.value("retCode", -1);
    };
    const std::string user = "13900000021";
    // Fatal on failure, since everything below acts as this signed-in learner.
    ASSERT_EQ(signIn(user, 0, 1), 0);
    // Its tries are shared too: a used code is refused by the third.
    EXPECT_NE(post(cluster.instancePort(2), "/logic/user/loginByPhone",
                   {{"phoneNumber", user}, {"code", cluster.loggedCode(0, user)}})["retCode"],
              0);

    // Favorites and reports written through different instances read back
    // the same through each.
    EXPECT_EQ(post(cluster.instancePort(0), "/logic/content/favoriteScene",
                   {{"userId", user}, {"scId", "hotel-check-in"}})["retCode"],
              0);
    // The order of the two favorites matters: fruit-words is added last, and the loop below
    // expects it at index 0, newest first.
    EXPECT_EQ(post(cluster.instancePort(2), "/logic/content/favoriteScene",
                   {{"userId", user}, {"scId", "fruit-words"}})["retCode"],
              0);
    const json first = post(cluster.instancePort(1), "/logic/content/addPracticeReport",
                            {{"userId", user}, {"reportInfo", practice("hotel-check-in", 71)}});
    // Written after the first report and through another instance, so its reportId is the one
    // expected at the head of the history.
    const json second = post(cluster.instancePort(2), "/logic/content/addPracticeReport",
                             {{"userId", user}, {"reportInfo", practice("fruit-words", 72)}});
    // Both writes must have succeeded before the loop uses their reportId values.
    ASSERT_EQ(first["retCode"], 0);
    ASSERT_EQ(second["retCode"], 0);
    // All three instances are asked, whichever of them took the writes: instance 1 took no
    // favorite and instance 0 no report, yet both must list two of each.
    for (int index = 0; index < 3; ++index) {
        const int at = cluster.instancePort(index);
        const json favorites = post(at, "/logic/content/getFavoriteScene",
                                    {{"userId", user}, {"start", 0}, {"count", 10}});
        // Fatal, because the next line indexes element 0. The same holds for the history below.
        ASSERT_EQ(favorites["SceneInfoItems"].size(), 2u) << index;
        EXPECT_EQ(favorites["SceneInfoItems"][0]["scId"], "fruit-words") << index;
        const json history = post(at, "/logic/content/getPracticeHistory",
                                  {{"userId", user}, {"start", 0}, {"count", 10}});
        ASSERT_EQ(history["SceneInfoItems"].size(), 2u) << index;
        EXPECT_EQ(history["SceneInfoItems"][0]["reportId"], second["reportId"]) << index;
        EXPECT_EQ(post(at, "/logic/content/getPracticeInfoById",
                       {{"userId", user}, {"reportId", first["reportId"]}})["ReportInfo"],
                  practice("hotel-check-in", 71))
            << index;
    }

    // A burst of reports through HAProxy; one instance is killed midway.
    constexpr int kWriters = 8;
    constexpr int kReportsEach = 100; // within a learner's hourly allowance
    std::vector<std::string> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Gives 13900000110 to 13900000117, eleven digits each and none equal to the learner used
        // above.
        writers.push_back("139000001" + std::to_string(10 + w));
        // Asking and accepting instances always differ: writer 2 asks instance 2 and signs in
        // through instance 0. The list is complete before the first thread starts, so the threads
        // can read it without a lock.
        ASSERT_EQ(signIn(writers.back(), w % 3, (w + 1) % 3), 0);
    }
    std::mutex mutex;
    // Shared by all writers and guarded by the mutex while they run.
    std::vector<std::pair<std::string, std::string>> acknowledged; // learner, report
    std::atomic<int> sent{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        // The writer's number is copied because the loop goes on changing w. The rest is captured
        // by reference, which holds because the threads are joined before those locals go out of
        // scope.
        threads.emplace_back([&, w] {
            auto fresh = [port] {
                auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
                client->set_read_timeout(60);
                return client;
            };
            // After a failure the connection is opened anew, as the app does.
            auto connection = fresh();
            for (int i = 0; i < kReportsEach; ++i) {
                // Bound anew in each round, since a failure in the round before has replaced the
                // client it would refer to.
                httplib::Client &client = *connection;
                const json body{{"userId", writers[w]}, {"reportInfo", practice("fruit-words", i)}};
                // Counted before the request leaves, so the count includes requests still in
                // flight and also moves on when a request fails. The wait below therefore ends
                // even if replies go wrong.
                ++sent;
                const auto result =
                    client.Post("/logic/content/addPracticeReport", body.dump(), "text/plain");
                const json reply = result ? json::parse(result->body, nullptr, false) : json();
                // is_object comes first because value() throws on anything but an object, such as
                // the null left by a broken transfer.
                if (reply.is_object() && reply.value("retCode", -1) == 0) {
                    std::lock_guard lock(mutex);
                    // Recorded only after a reply with retCode 0 has arrived. A report that was
                    // stored but whose reply was lost counts as failed, and nothing is claimed
                    // about it later.
                    acknowledged.emplace_back(writers[w], reply["reportId"]);
                } else {
                    ++failed;
                    connection = fresh();
                }
            }
        });
    }
    // Waits for a third of the burst, 800 / 3 = 266 requests sent, so that the kill falls while
    // the writers are still busy.
    while (sent < kWriters * kReportsEach / 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Instance 0 is gone from here on, which is why the last loop starts at index 1.
    cluster.kill9(0);
    // Once the threads are joined, the acknowledged list can be read without its mutex.
    for (std::thread &thread : threads) {
        thread.join();
    }
    std::printf("burst: %zu of %d reports acknowledged, %d failed (one instance killed)\n",
                acknowledged.size(), kWriters * kReportsEach, failed.load());
    // More than 400, so that the check of each acknowledged report below cannot pass on an empty
    // or nearly empty list.
    EXPECT_GT(acknowledged.size(), std::size_t(kWriters * kReportsEach / 2));
    // At most the requests in flight on the killed instance fail: one per
    // writer.
    EXPECT_LE(failed.load(), kWriters);

    // Every acknowledged report is in the store, read through the instances left.
    for (const auto &[learner, reportId] : acknowledged) {
        // Read through the HAProxy port, so the surviving instances answer, including for reports
        // that the killed one had acknowledged.
        const json stored = post(port, "/logic/content/getPracticeInfoById",
                                 {{"userId", learner}, {"reportId", reportId}});
        ASSERT_EQ(stored.value("retCode", -1), 0) << reportId << " was acknowledged but is lost";
    }
    // Each survivor is also asked directly, since HAProxy could hide one that no longer answers.
    for (int index = 1; index < 3; ++index) {
        EXPECT_EQ(post(cluster.instancePort(index), "/logic/user/getUserInfo",
                       {{"userId", user}})["retCode"],
                  0);
    }
}
