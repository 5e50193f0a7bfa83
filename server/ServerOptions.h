#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace koutou {

// The worker threads when none are asked for: max(32, cores).
int defaultWorkerThreads();

// The command line of koutou-server.
struct ServerOptions
{
    std::string bindAddress = "127.0.0.1";
    int port = 8765; // 0: any free port
    std::filesystem::path dataDir;
    // "sqlite:PATH" or "postgresql://…"; empty: sqlite:<dataDir>/koutou.db.
    std::string store;
    std::filesystem::path seedDir;
    std::string publicUrl; // "" = from the request's Host header
    // Request handlers at once; connections cost no worker.
    int threads = defaultWorkerThreads();
    std::string logLevel = "info";
    std::filesystem::path logFile; // empty: stderr
    std::map<std::string, std::string> engineSettings;
    bool help = false;
};

struct ParsedOptions
{
    std::optional<ServerOptions> options;
    std::string error; // set when options is empty
};

// argv[0] is used to find the seed folder installed beside the binary.
ParsedOptions parseServerOptions(const std::vector<std::string> &arguments);
std::string serverUsage();

// The seed folder when --seed is not given: <binary>/../share/koutou-server/data
// when it exists, else the source tree's server/data of this build.
std::filesystem::path defaultSeedDir(const std::filesystem::path &binary);
// $XDG_DATA_HOME/koutou-server, else ~/.local/share/koutou-server.
std::filesystem::path defaultDataDir();

} // namespace koutou
