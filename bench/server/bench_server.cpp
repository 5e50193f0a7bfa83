// Throughput and latency (p50, p99) of the read paths the app calls most
// (getRecommendScene, getFavoriteScene, getPracticeHistory, getSceneInfo,
// getCourseList) and of a write path (addPracticeReport) of the real
// koutou-server binary at 1, 8 and 32 concurrent keep-alive clients on
// loopback, and the server's peak resident memory. The goals at 32 clients:
// reads p99 <= 10 ms and >= 4000 requests/s, writes p99 <= 21 ms.
//   bench_server [--seconds N] [--binary PATH] [--threads N]
#include "ServerChild.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

struct Result
{
    double requestsPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    int failures = 0;
};

Result run(int port, int clients, double seconds, const std::string &path, const std::string &body)
{
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<int> failures{0};
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            while (Clock::now() < end) {
                const auto started = Clock::now();
                const auto reply =
                    client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
                const auto took =
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                if (!reply || reply->status != 200 ||
                    reply->body.find("\"retCode\":0") == std::string::npos) {
                    if (failures++ == 0) {
                        std::fprintf(stderr, "first failure: %s\n",
                                     reply ? reply->body.substr(0, 200).c_str()
                                           : httplib::to_string(reply.error()).c_str());
                    }
                    continue;
                }
                latencies[c].push_back(took);
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    std::vector<double> all;
    for (const auto &own : latencies) {
        all.insert(all.end(), own.begin(), own.end());
    }
    std::sort(all.begin(), all.end());
    Result result;
    result.failures = failures;
    if (!all.empty()) {
        result.requestsPerSecond = static_cast<double>(all.size()) / seconds;
        result.p50Ms = all[all.size() / 2];
        result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
        // A client kept waiting for a worker shows here, not in p99.
        result.maxMs = all.back();
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    double seconds = 3;
    std::string binary = KOUTOU_SERVER_BINARY;
    std::string threads;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--seconds") {
            seconds = std::stod(argv[i + 1]);
        } else if (name == "--binary") {
            binary = argv[i + 1];
        } else if (name == "--threads") {
            threads = argv[i + 1];
        }
    }
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("koutou-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    koutou::test::ServerChildOptions options;
    options.binary = binary;
    options.dataDir = dataDir;
    if (!threads.empty()) {
        options.arguments = {"--threads", threads};
    }
    koutou::test::ServerChild child(options);
    if (!child.ready()) {
        std::fprintf(stderr, "koutou-server did not start: %s\n", child.error().c_str());
        return 1;
    }
    const int port = child.port();

    const std::string user = "13800138000";
    const std::string recommended =
        json{{"userId", user}, {"type", "system"}, {"start", 0}, {"count", 10}}.dump();
    const std::string page = json{{"userId", user}, {"start", 0}, {"count", 10}}.dump();
    const std::string sceneInfo = json{{"userId", user}, {"scId", "hotel-check-in"}}.dump();
    const std::string courseList = json{{"userId", user}, {"rankId", "A1"}}.dump();
    json sentences = json::array();
    for (int i = 0; i < 6; ++i) {
        sentences.push_back({{"voiceId", "hotel-check-in#" + std::to_string(i) + "#1767000000"},
                             {"en", "[color=#00ac73]Good[/color] [color=#ff4d4f]morning[/color]"},
                             {"score", 80},
                             {"cn", ""}});
    }
    const std::string write = json{{"userId", user},
                                   {"reportInfo",
                                    {{"scId", "hotel-check-in"},
                                     {"scType", "DIALOG"},
                                     {"reportInfo",
                                      {{"totalScore", 80},
                                       {"fluScore", 75},
                                       {"pronScore", 85},
                                       {"sentInfo", sentences}}}}}}
                                  .dump();

    std::printf("%-20s %8s %12s %10s %10s %10s %9s\n", "path", "clients", "requests/s", "p50 ms",
                "p99 ms", "max ms", "failures");
    for (const auto &[name, path, body] :
         {std::tuple{"getRecommendScene", "/logic/content/getRecommendScene", recommended},
          std::tuple{"getFavoriteScene", "/logic/content/getFavoriteScene", page},
          std::tuple{"getSceneInfo", "/logic/content/getSceneInfo", sceneInfo},
          std::tuple{"getCourseList", "/logic/course/getCourseList", courseList},
          std::tuple{"addPracticeReport", "/logic/content/addPracticeReport", write},
          // After the writes, so that the history holds many reports.
          std::tuple{"getPracticeHistory", "/logic/content/getPracticeHistory", page}}) {
        for (const int clients : {1, 8, 32}) {
            const Result result = run(port, clients, seconds, path, body);
            std::printf("%-20s %8d %12.0f %10.2f %10.2f %10.2f %9d\n", name, clients,
                        result.requestsPerSecond, result.p50Ms, result.p99Ms, result.maxMs,
                        result.failures);
        }
    }
    std::printf("peak resident memory of koutou-server: %.1f MiB\n",
                child.statusKib("VmHWM") / 1024.0);
    child.stop();
    std::filesystem::remove_all(dataDir);
    return 0;
}
