// The real koutou-server on a small disk of its own (a tmpfs in a private
// mount namespace): once the disk is full every write answers
// "服务器存储空间不足" with its own retCode, reads go on, and the log has no
// rollback failure in it. Its log file rotates by size.
#include "Log.h"
#include "ServerChild.h"
#include "TestServer.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace koutou;
using namespace koutou::test;
using nlohmann::json;

namespace {

const std::string kUser = TestServer::kSeedLearner;

// A file that cannot be opened gives an empty string and no error.
std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// koutou-server with its data folder on a tmpfs of `size`, mounted in a
// mount namespace of its own (no privileges needed where user namespaces
// are allowed).
class SmallDiskServer
{
public:
    // The log lies beside the mount point and not under it, so it takes no room on the small disk
    // and can be read from outside the server's mount namespace.
    SmallDiskServer(const std::filesystem::path &root, const std::string &size)
        : m_log(root / "server.log"), m_server(options(root / "disk", size, m_log))
    {
    }

    int port() const { return m_server.port(); }
    std::string log() const { return readFile(m_log); }

private:
    static ServerChildOptions options(const std::filesystem::path &mount, const std::string &size,
                                      const std::filesystem::path &log)
    {
        // The mount point has to exist before the wrapper runs, as mount does not create it.
        std::filesystem::create_directories(mount);
        ServerChildOptions options;
        // With sh -c the first argument after the script becomes $0, here the mount point, and
        // those after it become "$@", the command to run. exec then replaces the shell, so the
        // server keeps the shell's process id.
        options.wrapper = {"unshare", "-rm", "sh", "-c",
                           "mount -t tmpfs -o size=" + size + " tmpfs \"$0\" && exec \"$@\"",
                           mount.string()};
        options.dataDir = mount / "data";
        options.logLevel.clear();
        options.arguments = {"--log-file", log.string()};
        return options;
    }

    // Must stay declared before m_server: members are initialized in order of declaration, and the
    // server's options are built from this path.
    std::filesystem::path m_log;
    ServerChild m_server;
};

// The long text gives each report its weight: 300 sentences of 900 characters are 270,000 bytes
// before any other field.
json report(int sentences)
{
    json list = json::array();
    for (int i = 0; i < sentences; ++i) {
        list.push_back({{"voiceId", "hotel-check-in#" + std::to_string(i) + "#1"},
                        {"en", std::string(900, 'a')},
                        {"score", 80},
                        {"cn", nullptr}});
    }
    return {{"userId", kUser},
            {"reportInfo",
             {{"scId", "hotel-check-in"},
              {"scType", "DIALOG"},
              {"reportInfo",
               {{"totalScore", 80}, {"fluScore", 80}, {"pronScore", 80}, {"sentInfo", list}}}}}};
}

} // namespace

TEST(FullDisk, WritesAreRefusedAsStorageFullAndReadsGoOn)
{
    // Tries the same kind of mount that the server's wrapper needs. It is made in a private
    // namespace and vanishes with the command, so the machine is left unchanged.
    if (std::system("unshare -rm sh -c 'mount -t tmpfs tmpfs /mnt' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no mount namespace here to make a small disk in";
    }
    TempDir root;
    SmallDiskServer server(root.path(), "3m");
    ASSERT_GT(server.port(), 0) << "the server did not start on its small disk";
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(120);
    const auto post = [&](const std::string &path, const json &body) {
        const auto result = client.Post(path.c_str(), body.dump(), "application/json");
        return result ? json::parse(result->body, nullptr, false) : json();
    };
    json reply;
    int stored = 0;
    const json big = report(300);
    // Forty reports would be at least 10.8 million bytes on a disk of 3 MiB, so a refusal must
    // come before the loop runs out. The first reply that is not 0 ends it and is kept for the
    // checks.
    for (int i = 0; i < 40; ++i) {
        reply = post("/logic/content/addPracticeReport", big);
        if (reply.value("retCode", -1) != 0) {
            break;
        }
        ++stored;
    }
    // At least one report must fit, or the refusal would say nothing about a disk that fills up
    // while in use.
    EXPECT_GT(stored, 0);
    EXPECT_EQ(reply["retCode"], 8) << reply.dump();
    EXPECT_EQ(reply["ErrorMsg"], "服务器存储空间不足");
    // Sent after the refusal, while the disk is still full, to show that reading needs no free
    // space.
    EXPECT_EQ(post("/logic/user/getUserInfo", {{"userId", kUser}})["retCode"], 0);
    EXPECT_EQ(post("/logic/content/getPracticeHistory",
                   {{"userId", kUser}, {"start", 0}, {"count", 10}})["retCode"],
              0);
    const std::string log = server.log();
    EXPECT_NE(log.find("the disk is full"), std::string::npos) << log.substr(0, 2000);
    EXPECT_EQ(log.find("rollback failed"), std::string::npos) << log.substr(0, 2000);
}

TEST(FullDisk, TheLogFileRotatesBySize)
{
    TempDir root;
    const std::filesystem::path file = root.path() / "server.log";
    ASSERT_TRUE(log::openFile(file.string(), 8192, 2));
    // Each line has at least 25 characters, so 2000 of them come to over 50,000 bytes. That is
    // about twice what three files of 8192 bytes hold, so the oldest lines must have been dropped.
    for (int i = 0; i < 2000; ++i) {
        log::info("a refused request, line ", i);
    }
    // Closed before the files are measured and read, and before their folder goes away.
    log::closeFile();
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".1"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".2"));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".3"));
    for (const std::string &name : {file.string(), file.string() + ".1", file.string() + ".2"}) {
        // The 200 bytes on top leave room for a line that crosses the limit.
        EXPECT_LE(std::filesystem::file_size(name), 8192u + 200u) << name;
    }
    // The newest line is in the file without a number, so rotation moves the older text away and
    // goes on writing under the original name.
    EXPECT_NE(readFile(file).find("line 1999"), std::string::npos);
}
