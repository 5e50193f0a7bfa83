#pragma once

#include "EngineSetup.h"
#include "HttpServer.h"
#include "SignInService.h"
#include "WriteAllowance.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace koutou {

class Database;

// Half the cores, 2 to 8.
int defaultEventThreads();

struct ServerConfig
{
    std::filesystem::path dataDir; // the engines' files, and the SQLite store by default
    // "sqlite:PATH" or "postgresql://…"; empty: sqlite:<dataDir>/koutou.db.
    std::string store;
    std::filesystem::path seedDir; // the seed content (server/data)
    std::string bindAddress = "127.0.0.1";
    int port = 8765; // 0: any free port
    std::string publicUrl;
    int threads = 32;      // request handlers at once
    // Threads that carry the connections (and answer the quick reads).
    int eventThreads = defaultEventThreads();
    HttpLimits httpLimits; // bounds of every connection
    WriteBounds writeBounds; // each learner's writes per hour and stored total
    std::map<std::string, std::string> engineSettings;
    // Unix seconds; the system clock when empty.
    std::function<std::int64_t()> clock;
    // Where sign-in codes go; the server log when empty.
    SignInService::CodeDelivery codeDelivery;
};

// koutou-server: opens (or creates) the database in the data folder, imports
// the seed, builds the engines and serves every path of the protocol.
class KoutouServer
{
public:
    using EngineFactory = std::function<Engines(const EngineContext &)>;

    // Throws (SeedError, SQLite::Exception, StoreError, std::runtime_error) when the seed
    // or the database cannot be read.
    explicit KoutouServer(ServerConfig config, EngineFactory makeEngines = createEngines);
    ~KoutouServer();

    KoutouServer(const KoutouServer &) = delete;
    KoutouServer &operator=(const KoutouServer &) = delete;

    // Binds the address and port; false (logged) when that fails.
    bool bind();
    int port() const;
    // Serves until stop(); call after bind().
    void run();
    // From any thread.
    void stop();

    // Answers a request whose body is read, in this process, as the network
    // core hands it to the paths (no socket; for fuzzing).
    HttpResponse answer(const HttpRequest &request, std::string body) const;
    // The JSON paths served.
    std::vector<std::string> jsonPaths() const;
    // The store the server uses.
    Database &database() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace koutou
