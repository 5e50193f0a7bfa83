// Peak resident memory of the real koutou-server binary while 32 clients at
// once send a body of the largest size each kind of path takes (a small
// path, a text path, a recording path, a photo path), shaped to cost the
// most the path allows, while one more client keeps sending a normal
// request. Goal: peak RSS <= 600 MiB and no failed normal request. The
// bodies go once the server's memory has settled after its start ("start
// MiB"), so "peak MiB" minus it is what the bodies cost.
// Loopback only; every loop is bounded.
//   bench_server_memory [--binary PATH] [--rounds N]
#include "ServerChild.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using nlohmann::json;

namespace {

// Base64 text of n bytes of silence ("AAAA" is three zero bytes).
std::string base64Zeros(std::size_t bytes)
{
    std::string text;
    text.reserve((bytes + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes; i += 3) {
        text += "AAAA";
    }
    return text;
}

// A JSON array of empty objects, about `bytes` long: the shape that costs a
// parser the most memory per byte.
std::string emptyObjects(std::size_t bytes)
{
    std::string text = "[";
    while (text.size() + 4 < bytes) {
        text += "{},";
    }
    text += "{}]";
    return text;
}

struct Kind
{
    const char *name;
    const char *path;
    std::string body;
};

} // namespace

int main(int argc, char **argv)
{
    std::string binary = KOUTOU_SERVER_BINARY;
    int rounds = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--binary") {
            binary = argv[i + 1];
        } else if (name == "--rounds") {
            rounds = std::max(1, std::min(10, std::stoi(argv[i + 1])));
        }
    }
    // A fresh server (and data folder) per kind of path, so that each peak
    // is that kind's own.
    const std::filesystem::path dataRoot = std::filesystem::temp_directory_path() /
                                           ("koutou-bench-memory-" + std::to_string(getpid()));
    int port = 0;
    int started = 0;
    const auto startServer = [&]() -> std::unique_ptr<koutou::test::ServerChild> {
        koutou::test::ServerChildOptions options;
        options.binary = binary;
        options.dataDir = dataRoot / std::to_string(started++);
        options.logLevel = "error";
        auto child = std::make_unique<koutou::test::ServerChild>(options);
        if (!child->ready()) {
            std::fprintf(stderr, "%s\n", child->error().c_str());
            return nullptr;
        }
        port = child->port();
        return child;
    };

    const std::string user = "13800138000";
    constexpr std::size_t kSmall = 64 * 1024;
    constexpr std::size_t kRecordingBytes = 60 * 16000 * 2;
    constexpr std::size_t kPhotoBytes = 10 * 1024 * 1024;
    // The body with a key it does not read full of empty objects, up to the limit.
    const auto padded = [&](const json &body, std::size_t limit) {
        std::string text = body.dump();
        text.pop_back();
        text += ",\"padding\":";
        const std::size_t room = limit > text.size() + 2 ? limit - text.size() - 2 : 0;
        text += emptyObjects(room) + "}";
        return text;
    };
    std::vector<Kind> kinds;
    // A small path, empty objects up to its limit (nested in a list, which
    // such a path skips unbuilt), and numbers up to its limit (built up to
    // its bound of values).
    kinds.push_back({"small path (getUserInfo), 64 KiB of empty objects", "/logic/user/getUserInfo",
                     padded({{"userId", user}}, kSmall)});
    {
        std::string text = json{{"userId", user}}.dump();
        text.pop_back();
        text += ",\"padding\":[0";
        while (text.size() + 4 < kSmall) {
            text += ",0";
        }
        text += "]}";
        kinds.push_back(
            {"small path (getUserInfo), 64 KiB of numbers", "/logic/user/getUserInfo", text});
    }
    kinds.push_back({"text path (addPracticeReport), 1 MiB of empty objects",
                     "/logic/content/addPracticeReport", padded({{"userId", user}}, 1024 * 1024)});
    // A recording path: the longest recording (silence) plus empty objects
    // in a key it does not read.
    {
        std::string body = json{{"userId", user},
                                {"text", "Good morning"},
                                {"voiceId", "bench#0#1"},
                                {"audioData", base64Zeros(kRecordingBytes)}}
                               .dump();
        body.pop_back();
        const std::size_t limit = (kRecordingBytes + 2) / 3 * 4 + kSmall;
        body += ",\"padding\":" + emptyObjects(limit - body.size() - 14) + "}";
        kinds.push_back({"recording path (qxScore), 60 s of silence + empty objects",
                         "/logic/api/qxScore", body});
    }
    // A photo path: three photos of the largest size that are no image.
    {
        const std::string photo = base64Zeros(kPhotoBytes);
        kinds.push_back({"photo path (createSceneByImage), three 10 MiB non-images",
                         "/logic/content/createSceneByImage",
                         json{{"userId", user},
                              {"type", "WORD"},
                              {"imageId", "bench"},
                              {"imageData", {photo, photo, photo}}}
                             .dump()});
    }

    std::printf("%-58s %9s %10s %10s %10s %10s\n", "32 bodies at once to a", "body MiB",
                "start MiB", "peak MiB", "answered", "normal ok");
    int normalFailures = 0;
    double peak = 0;
    for (const Kind &kind : kinds) {
        const std::unique_ptr<koutou::test::ServerChild> child = startServer();
        if (!child) {
            std::fprintf(stderr, "koutou-server did not start\n");
            return 1;
        }
        const pid_t server = child->pid();
        // The engines start beside the first requests; the bodies go once the
        // server's memory has stopped growing (bounded: two minutes), so that
        // each peak is the bodies' and not the engines' warm-up.
        long settled = koutou::test::processStatusKib(server, "VmRSS");
        for (int step = 0; step < 60; ++step) {
            sleep(2);
            const long now = koutou::test::processStatusKib(server, "VmRSS");
            const bool steady = now - settled < 2048;
            settled = now;
            if (steady) {
                break;
            }
        }
        const double startMib = settled / 1024.0;
        // From here on the peak is the bodies' (5: reset the high-water mark).
        std::ofstream("/proc/" + std::to_string(server) + "/clear_refs") << "5";
        std::atomic<bool> running{true};
        std::atomic<int> normalOk{0};
        std::atomic<int> normalFailed{0};
        std::thread normal([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(60, 0);
            const std::string body = json{{"userId", user}}.dump();
            // Bounded: at most 100000 requests, and only while the bodies go.
            for (int i = 0; i < 100000 && running; ++i) {
                const auto reply = client.Post("/logic/user/getUserInfo", body, "text/plain");
                if (reply && reply->status == 200 &&
                    reply->body.find("\"retCode\":0") != std::string::npos) {
                    ++normalOk;
                } else {
                    ++normalFailed;
                }
                usleep(20000);
            }
        });
        std::atomic<int> answered{0};
        std::atomic<int> unanswered{0};
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::thread> clients;
            for (int c = 0; c < 32; ++c) {
                clients.emplace_back([&] {
                    httplib::Client client("127.0.0.1", port);
                    client.set_read_timeout(300, 0);
                    client.set_write_timeout(300, 0);
                    const auto reply =
                        client.Post(kind.path, kind.body, "application/x-www-form-urlencoded");
                    if (reply && reply->body.find("\"retCode\"") != std::string::npos) {
                        ++answered;
                    } else {
                        ++unanswered;
                    }
                });
            }
            for (std::thread &client : clients) {
                client.join();
            }
        }
        running = false;
        normal.join();
        normalFailures += normalFailed;
        const double kindPeak = koutou::test::processStatusKib(server, "VmHWM") / 1024.0;
        peak = std::max(peak, kindPeak);
        std::printf("%-58s %9.1f %10.1f %10.1f %6d/%-3d %6d/%d\n", kind.name,
                    static_cast<double>(kind.body.size()) / (1 << 20), startMib, kindPeak,
                    answered.load(), 32 * rounds, normalOk.load(), normalOk + normalFailed);
        if (unanswered > 0) {
            std::printf("  %d bodies got no reply\n", unanswered.load());
        }
        child->stop();
    }
    std::printf("peak resident memory of koutou-server: %.1f MiB (goal <= 600), failed normal "
                "requests: %d (goal 0)\n",
                peak, normalFailures);
    std::filesystem::remove_all(dataRoot);
    return peak <= 600 && normalFailures == 0 ? 0 : 2;
}
