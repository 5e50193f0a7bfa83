// 32 clients with 50 requests each, reads and writes mixed, at once: no
// failure and no lost write.
#include "SqliteDatabase.h"
#include "TestServer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace koutou::test;
using nlohmann::json;

// All learners are signed in first, then one thread per learner sends its mix and counts the
// reports the server accepted. After the join, those counts are compared with what the server
// lists.
TEST(Concurrency, ThirtyTwoClientsLoseNoWrite)
{
    constexpr int kClients = 32;
    constexpr int kRequests = 50;
    TestServer server;
    std::vector<std::string> users;
    for (int i = 0; i < kClients; ++i) {
        // Numbers run from 13900001000 to 13900001031, one learner per client, so the final counts
        // and settings of a learner depend on a single thread.
        users.push_back("1390000" + std::to_string(1000 + i));
        ASSERT_EQ(server.signIn(users.back())["retCode"], 0);
    }

    std::atomic<int> failures{0};
    std::mutex firstFailureMutex;
    std::string firstFailure;
    // One slot per client, sized in advance. Each thread touches only its own element and the
    // vector never grows, so no lock is needed, and the slots are read only after the join.
    std::vector<int> reportsWritten(kClients, 0);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // Each thread has its own client, so the requests overlap at the server and do not
            // queue on one shared client object.
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(60);
            // Turns off Nagle's algorithm, so small requests are not held back to be joined with
            // later ones.
            client.set_tcp_nodelay(true);
            const std::string &user = users[c];
            for (int r = 0; r < kRequests; ++r) {
                std::string path;
                json body{{"userId", user}};
                // Five kinds of request in turn: 50 rounds give 10 of each.
                switch (r % 5) {
                case 0:
                    path = "/logic/content/addPracticeReport";
                    body["reportInfo"] = {{"scId", "hotel-check-in"},
                                          {"scType", "DIALOG"},
                                          {"reportInfo",
                                           {{"totalScore", r},
                                            {"fluScore", r},
                                            {"pronScore", r},
                                            {"sentInfo", json::array()}}}};
                    break;
                case 1:
                    path = "/logic/content/getPracticeHistory";
                    body.update({{"start", 0}, {"count", 10}});
                    break;
                case 2:
                    // Here r is 2, 7, 12 and so on up to 47, so its parity alternates. The first
                    // call, at r = 2, removes a favorite that was never set, and that too must
                    // answer 0.
                    path =
                        r % 2 ? "/logic/content/favoriteScene" : "/logic/content/unfavoriteScene";
                    body["scId"] = "fruit-words";
                    break;
                case 3:
                    path = "/logic/content/getRecommendScene";
                    body.update({{"type", "system"}, {"start", 0}, {"count", 10}});
                    break;
                default:
                    // Reached at r = 4, 9 and so on up to 49. The levels alternate from B1 at 4 to
                    // A1 at 49, so the last one written is known.
                    path = "/logic/user/submitSettingInfo";
                    body.update({{"level", r % 2 ? "A1" : "B1"}, {"speed", "正常"}});
                    break;
                }
                // The body is JSON although the content type names a form, and the server has to
                // accept it all the same.
                const auto result =
                    client.Post(path.c_str(), body.dump(), "application/x-www-form-urlencoded");
                const json reply = result ? json::parse(result->body, nullptr, false) : json();
                if (!reply.is_object() || reply.value("retCode", -1) != 0) {
                    ++failures;
                    std::lock_guard lock(firstFailureMutex);
                    // Only the first failure is kept for the message. The counter is atomic, but
                    // the string needs the lock.
                    if (firstFailure.empty()) {
                        // The error is read only when there is no response. A response body is cut
                        // to 200 bytes to keep the message short.
                        firstFailure =
                            path + ": " +
                            (result ? result->body.substr(0, 200)
                                    : "transfer failed: " + httplib::to_string(result.error()));
                    }
                } else if (r % 5 == 0) {
                    ++reportsWritten[c];
                }
            }
        });
    }
    for (std::thread &client : clients) {
        client.join();
    }
    EXPECT_EQ(failures.load(), 0) << "first failure: " << firstFailure;
    for (int c = 0; c < kClients; ++c) {
        // A count of 100 is well above the 10 reports each learner writes, so the page size cannot
        // hide or cut any.
        const json history = server.post("/logic/content/getPracticeHistory",
                                         {{"userId", users[c]}, {"start", 0}, {"count", 100}});
        EXPECT_EQ(history["SceneInfoItems"].size(), static_cast<std::size_t>(reportsWritten[c]))
            << users[c];
        // 50 / 5 = 10. Without this, a client whose reports were all refused would still match an
        // empty history.
        EXPECT_EQ(reportsWritten[c], kRequests / 5);
        // The last settings request is r = 49, which is odd and therefore sent A1.
        EXPECT_EQ(server.post("/logic/user/getSettingInfo",
                              {{"userId", users[c]}})["settingInfo"]["level"],
                  "A1")
            << "the last write wins";
    }
}

// Writes that queue together share one transaction: a write whose work fails
// leaves nothing behind and its error reaches only its own caller, while the
// writes committed with it are all kept.
TEST(Concurrency, AFailingWriteOfAGroupTakesNoOtherWriteWithIt)
{
    TempDir dir;
    koutou::SqliteDatabase database(dir.path() / "group.db", 4);
    // The table is made in a write of its own before any thread starts, so each insert finds it.
    database.write([](koutou::SqlConnection &db) {
        db.exec("CREATE TABLE marks (id INTEGER PRIMARY KEY, owner INTEGER NOT NULL)");
    });
    constexpr int kThreads = 16;
    constexpr int kWritesEach = 40;
    std::atomic<int> failuresSeen{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWritesEach; ++i) {
                // Ids are unique and without gaps: thread 1 starts at 40 and the last id is 15 *
                // 40 + 39 = 639. No insert can clash with another on the primary key.
                const int id = t * kWritesEach + i;
                const bool fails = id % 3 == 0;
                try {
                    database.write([&](koutou::SqlConnection &db) {
                        koutou::Prepared insert(db, "INSERT INTO marks (id, owner) VALUES (?, ?)");
                        insert->bind(1, id);
                        insert->bind(2, t);
                        insert->exec();
                        // Thrown after the insert has run, so the row exists and has to be undone.
                        // Throwing earlier would leave nothing to roll back.
                        if (fails) {
                            throw std::runtime_error("write " + std::to_string(id));
                        }
                    });
                    // Reached only when write() returned normally, which must not happen for an id
                    // that throws.
                    EXPECT_FALSE(fails) << id;
                } catch (const std::runtime_error &failure) {
                    EXPECT_TRUE(fails) << id;
                    // The text carries the id, so an error handed to the wrong caller is noticed
                    // even if that caller's own write was meant to fail.
                    EXPECT_EQ(failure.what(), "write " + std::to_string(id));
                    ++failuresSeen;
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    const int total = kThreads * kWritesEach;
    // Counts the multiples of 3 from 0 to 639, rounding up because 0 is one of them: 642 / 3 =
    // 214.
    EXPECT_EQ(failuresSeen, (total + 2) / 3);
    database.read([&](koutou::SqlConnection &db) {
        koutou::Prepared query(db, "SELECT id FROM marks ORDER BY id");
        int expected = 0;
        int kept = 0;
        while (query->executeStep()) {
            // Steps over the ids that failed: from 0 to 1 before the first row, and from 3 to 4
            // after row 2. A missing or surplus row makes the next comparison differ.
            while (expected % 3 == 0) {
                ++expected;
            }
            EXPECT_EQ(query->getColumn(0).getInt(), expected);
            ++expected;
            ++kept;
        }
        // 640 - 214 = 426. The loop alone would not notice rows missing at the end of the table.
        EXPECT_EQ(kept, total - (total + 2) / 3);
    });
}
