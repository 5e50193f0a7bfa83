#pragma once

#include "KoutouServer.h"

#include <atomic>
#include <filesystem>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace koutou::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// koutou-server in this process on a free loopback port, with the real seed,
// a data folder of its own, a clock the test sets and the sign-in codes
// caught instead of logged.
class TestServer
{
public:
    static constexpr const char *kSeedLearner = "13800138000";

    // adjust may change the configuration (limits, bounds) before the start.
    explicit TestServer(KoutouServer::EngineFactory engines = {},
                        const std::filesystem::path &dataDir = {},
                        const std::filesystem::path &seedDir = KOUTOU_SOURCE_SEED_DIR,
                        const std::function<void(ServerConfig &)> &adjust = {});
    ~TestServer();

    nlohmann::json post(const std::string &path, const nlohmann::json &body);
    // The raw reply (status and body) of any text sent with any content type.
    httplib::Result postRaw(const std::string &path, const std::string &body,
                            const std::string &contentType = "application/x-www-form-urlencoded");
    httplib::Result get(const std::string &pathOrUrl);

    int port() const { return m_server->port(); }
    const std::filesystem::path &dataDir() const { return m_dataDir; }
    // The server's store (SQLite, or PostgreSQL when the tests run on it).
    Database &database() const { return m_server->database(); }
    // Every row of every table, as text: equal snapshots mean nothing changed.
    std::string storeSnapshot() const;
    // The --store of a koutou-server process keeping its data in dataDir:
    // empty for SQLite (its default), else the test cluster's database for it.
    static std::string storeFor(const std::filesystem::path &dataDir);
    void advanceClock(std::int64_t seconds) { m_now += seconds; }
    std::int64_t now() const { return m_now; }
    // The last code sent to a number (-1 when none).
    int lastCode(const std::string &phone);
    // Signs a new number in through the two sign-in paths.
    nlohmann::json signIn(const std::string &phone);

private:
    std::unique_ptr<TempDir> m_ownDir;
    std::filesystem::path m_dataDir;
    std::atomic<std::int64_t> m_now{1767000000};
    std::mutex m_codesMutex;
    std::map<std::string, int> m_codes;
    std::unique_ptr<KoutouServer> m_server;
    std::thread m_thread;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace koutou::test
