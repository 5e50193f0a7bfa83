// The real koutou-server binary: what it acknowledged survives kill -9, and
// restarting never duplicates the seed or overwrites the learner's data.
#include "TestServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace koutou::test;
using nlohmann::json;

namespace {

int freePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

class ServerProcess
{
public:
    ServerProcess(const std::filesystem::path &dataDir, int port) : m_port(port)
    {
        m_pid = fork();
        if (m_pid == 0) {
            const std::string portText = std::to_string(port);
            const std::string dataText = dataDir.string();
            execl(KOUTOU_SERVER_BINARY, KOUTOU_SERVER_BINARY, "--port", portText.c_str(), "--data",
                  dataText.c_str(), "--log-level", "warn", static_cast<char *>(nullptr));
            _exit(127);
        }
    }
    ~ServerProcess() { kill9(); }

    bool waitUntilAnswering()
    {
        httplib::Client client("127.0.0.1", m_port);
        client.set_connection_timeout(0, 200000);
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (client.Post("/logic/user/getUserInfo", "{}", "text/plain")) {
                return true;
            }
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            usleep(100000);
        }
        return false;
    }

    json post(const std::string &path, const json &body)
    {
        httplib::Client client("127.0.0.1", m_port);
        const auto result = client.Post(path.c_str(), body.dump(), "text/plain");
        return result ? json::parse(result->body, nullptr, false) : json();
    }

    void kill9()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    int m_port;
};

} // namespace

TEST(Restart, AcknowledgedWritesSurviveKillNine)
{
    TempDir dataDir;
    const std::string user = TestServer::kSeedLearner;
    json practice{
        {"scId", "hotel-check-in"},
        {"scType", "DIALOG"},
        {"reportInfo",
         {{"totalScore", 88}, {"fluScore", 80}, {"pronScore", 96}, {"sentInfo", json::array()}}}};
    std::size_t systemScenes = 0;
    std::size_t historyBefore = 0;
    std::string ownScene;
    {
        ServerProcess server(dataDir.path(), freePort());
        ASSERT_TRUE(server.waitUntilAnswering());
        systemScenes =
            server
                .post("/logic/content/getRecommendScene", {{"userId", user},
                                                           {"type", "system"},
                                                           {"start", 0},
                                                           {"count", 100}})["SceneInfoItems"]
                .size();
        historyBefore =
            server
                .post("/logic/content/getPracticeHistory",
                      {{"userId", user}, {"start", 0}, {"count", 100}})["SceneInfoItems"]
                .size();
        ASSERT_EQ(server.post("/logic/user/updateNickName",
                              {{"userId", user}, {"nickName", "阿明"}})["retCode"],
                  0);
        ASSERT_EQ(server.post("/logic/content/addPracticeReport",
                              {{"userId", user}, {"reportInfo", practice}})["retCode"],
                  0);
        ASSERT_EQ(server.post("/logic/content/unfavoriteScene",
                              {{"userId", user}, {"scId", "fruit-words"}})["retCode"],
                  0);
        const json added =
            server.post("/logic/content/addScene",
                        {{"userId", user},
                         {"type", "WORD"},
                         {"contentItems", {{{"role", ""}, {"en", "kiwi"}, {"cn", nullptr}}}}});
        ASSERT_EQ(added["retCode"], 0);
        ownScene = added["scId"];
        server.kill9();
    }
    for (int restart = 0; restart < 2; ++restart) {
        ServerProcess server(dataDir.path(), freePort());
        ASSERT_TRUE(server.waitUntilAnswering());
        EXPECT_EQ(
            server.post("/logic/user/getUserInfo", {{"userId", user}})["userInfo"]["nickName"],
            "阿明");
        const json history = server.post("/logic/content/getPracticeHistory",
                                         {{"userId", user}, {"start", 0}, {"count", 100}});
        ASSERT_EQ(history["SceneInfoItems"].size(), historyBefore + 1)
            << "the seed practices are not added again";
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
        ASSERT_FALSE(own["SceneInfoItems"].empty());
        EXPECT_EQ(own["SceneInfoItems"][0]["scId"], ownScene);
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
