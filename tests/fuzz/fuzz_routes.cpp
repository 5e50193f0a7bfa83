// The JSON paths in process, through the router: the first byte picks the
// path, the rest is the body. Every reply must be a JSON object with an
// integer "retCode", and none may be 500 (an unforeseen exception).
#include "FuzzScratch.h"
#include "KoutouServer.h"
#include "Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

struct Served
{
    std::filesystem::path dir;
    std::unique_ptr<koutou::KoutouServer> server;
    std::vector<std::string> paths;
};

Served &served()
{
    static Served s = [] {
        Served made;
        // Every refused body is logged at info level; the fuzzer's own output is enough.
        koutou::log::setLevel(koutou::log::Level::Error);
        made.dir = fuzzScratch("routes");
        koutou::ServerConfig config;
        config.dataDir = made.dir;
        config.seedDir = KOUTOU_SOURCE_SEED_DIR;
        config.port = 0;
        config.threads = 1;
        config.eventThreads = 1;
        config.clock = [] { return std::int64_t{1767000000}; };
        config.codeDelivery = [](const std::string &, int) {};
        made.server = std::make_unique<koutou::KoutouServer>(
            config, [](const koutou::EngineContext &) { return koutou::Engines{}; });
        made.paths = made.server->jsonPaths();
        std::atexit([] { std::filesystem::remove_all(served().dir); });
        return made;
    }();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    Served &s = served();
    koutou::HttpRequest request;
    request.method = "POST";
    request.path = s.paths[data[0] % s.paths.size()];
    request.headers = {{"Host", "127.0.0.1:8765"}};
    const koutou::HttpResponse response =
        s.server->answer(request, std::string(reinterpret_cast<const char *>(data + 1), size - 1));
    const nlohmann::json reply = nlohmann::json::parse(response.body, nullptr, false);
    if (!reply.is_object() || !reply.contains("retCode") || !reply["retCode"].is_number_integer() ||
        reply["retCode"] == 500) {
        std::fprintf(stderr, "%s -> %s\n", request.path.c_str(), response.body.c_str());
        std::abort();
    }
    return 0;
}
