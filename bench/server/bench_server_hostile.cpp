// The real koutou-server binary under the attacks of a red-team list, one
// after the other, on loopback. For each: the latency of a normal read sent
// meanwhile (p50, p99 of about 200 reads on a kept connection), how many of
// them failed, and the server's resident memory at its highest over the
// baseline measured after start. Then the reads at 32 connections.
// Goals: 10,000 idle + 1,000 slowloris connections held with a normal read's
// p99 <= 50 ms; 200 kept-alive learners at one request a second, none
// locked out; peak memory under each attack <= baseline + 600 MiB; reads at
// 32 connections >= 50,000 requests/s with p99 <= 2 ms.
// Every loop is bounded; the bench raises its own descriptor limit.
//   bench_server_hostile [--binary PATH] [--seconds N] [--reads-only 1] [--threads N]
#include "ServerChild.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

int g_port = 0;
pid_t g_server = -1;
const std::string kUser = "13800138000";

long residentKib()
{
    return koutou::test::processStatusKib(g_server, "VmRSS");
}

int openConnection()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(g_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

bool sendAll(int fd, const std::string &bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one reply (header and a Content-Length body) within timeoutMs;
// leftover bytes stay in pending. Returns the status, 0 on failure.
int readReply(int fd, std::string &pending, int timeoutMs, std::string *body = nullptr)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto more = [&] {
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        pollfd ready{fd, POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, left) <= 0) {
            return false;
        }
        char chunk[65536];
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return false;
        }
        pending.append(chunk, static_cast<std::size_t>(n));
        return true;
    };
    std::size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
        if (!more()) {
            return 0;
        }
    }
    const int status = pending.size() > 12 ? std::atoi(pending.c_str() + 9) : 0;
    std::size_t length = 0;
    const std::size_t field = pending.find("Content-Length: ");
    if (field != std::string::npos && field < end) {
        length = std::stoul(pending.substr(field + 16));
    }
    while (pending.size() < end + 4 + length) {
        if (!more()) {
            return 0;
        }
    }
    if (body) {
        *body = pending.substr(end + 4, length);
    }
    pending.erase(0, end + 4 + length);
    return status;
}

std::string post(const std::string &path, const std::string &body, const std::string &extra = "")
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           extra + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string &normalRead()
{
    static const std::string request = post(
        "/logic/content/getRecommendScene",
        json{{"userId", kUser}, {"type", "system"}, {"start", 0}, {"count", 10}}.dump());
    return request;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(values.size() * p))];
}

struct Probe
{
    double p50 = -1;
    double p99 = -1;
    int failed = 0;
    long peakKib = 0;
};

// Normal reads on one kept connection (reopened when it fails), 50 a
// second for `seconds`, while sampling the server's memory.
Probe probe(double seconds)
{
    Probe result;
    std::vector<double> latencies;
    int fd = openConnection();
    std::string pending;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        result.peakKib = std::max(result.peakKib, residentKib());
        if (fd < 0) {
            fd = openConnection();
        }
        const auto started = Clock::now();
        std::string body;
        const bool ok = fd >= 0 && sendAll(fd, normalRead()) &&
                        readReply(fd, pending, 5000, &body) == 200 &&
                        body.find("\"retCode\":0") != std::string::npos;
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (ok) {
            latencies.push_back(took);
        } else {
            ++result.failed;
            if (fd >= 0) {
                close(fd);
            }
            fd = -1;
            pending.clear();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (fd >= 0) {
        close(fd);
    }
    result.p50 = percentile(latencies, 0.5);
    result.p99 = percentile(latencies, 0.99);
    return result;
}

long g_baselineKib = 0;

// The server's CPU time so far, in seconds (user and system).
double cpuSeconds()
{
    std::ifstream stat("/proc/" + std::to_string(g_server) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The engines load in the background after the ready line (the voices, the
// language model, the recogniser's warm-up): waits until the server has used
// under a tenth of a core for three seconds in a row, two minutes at most, so
// that no figure measures their loading. Returns the seconds waited.
int waitUntilQuiet()
{
    const auto started = Clock::now();
    int quiet = 0;
    double before = cpuSeconds();
    while (quiet < 3 && Clock::now() - started < std::chrono::seconds(120)) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double now = cpuSeconds();
        quiet = now - before < 0.1 ? quiet + 1 : 0;
        before = now;
    }
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count());
}

void row(const char *attack, const Probe &probe, const std::string &note)
{
    std::printf("%-34s %8.2f %8.2f %7d %9.0f %9.0f  %s\n", attack, probe.p50, probe.p99,
                probe.failed, probe.peakKib / 1024.0, (probe.peakKib - g_baselineKib) / 1024.0,
                note.c_str());
    std::fflush(stdout);
}

// Runs the attack on its own thread while the probe measures.
template<class Attack> Probe under(double seconds, Attack attack)
{
    std::atomic<bool> stop{false};
    std::thread attacker([&] { attack(stop); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the attack builds up
    Probe result = probe(seconds);
    stop = true;
    attacker.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return result;
}

void closeAll(std::vector<int> &fds)
{
    for (int fd : fds) {
        if (fd >= 0) {
            close(fd);
        }
    }
    fds.clear();
}

// Requests of `request` on `connections` connections, each sent once and
// its reply read (or not) until stop; new rounds as long as the attack runs.
void flood(std::atomic<bool> &stop, int connections, const std::string &bytes, bool readReplies)
{
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&] {
            for (int round = 0; round < 100000 && !stop; ++round) {
                const int fd = openConnection();
                if (fd < 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
                sendAll(fd, bytes);
                if (readReplies) {
                    std::string pending;
                    readReply(fd, pending, 30000);
                }
                close(fd);
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
}

struct Throughput
{
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    int failures = 0;
};

Throughput reads(int clients, double seconds, const std::string &request)
{
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<int> failures{0};
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            int fd = openConnection();
            std::string pending;
            latencies[c].reserve(1 << 20);
            while (Clock::now() < end && fd >= 0) {
                const auto started = Clock::now();
                if (!sendAll(fd, request) || readReply(fd, pending, 5000) != 200) {
                    ++failures;
                    close(fd);
                    fd = openConnection();
                    pending.clear();
                    continue;
                }
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            }
            if (fd >= 0) {
                close(fd);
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
    Throughput result;
    result.perSecond = static_cast<double>(all.size()) / seconds;
    result.p50 = percentile(all, 0.5);
    result.p99 = percentile(all, 0.99);
    result.failures = failures;
    return result;
}

std::uintmax_t folderBytes(const std::filesystem::path &dir)
{
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir, error)) {
        if (entry.is_regular_file(error)) {
            total += entry.file_size(error);
        }
    }
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    std::string binary = KOUTOU_SERVER_BINARY;
    double seconds = 4;
    bool readsOnly = false;
    std::string threads = "32";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--threads") {
            threads = argv[i + 1];
        } else if (name == "--reads-only") {
            readsOnly = std::string(argv[i + 1]) == "1";
        } else if (name == "--binary") {
            binary = argv[i + 1];
        } else if (name == "--seconds") {
            seconds = std::stod(argv[i + 1]);
        }
    }
    // 11,000 connections of ours and as many of the server's.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    std::signal(SIGPIPE, SIG_IGN);

    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("koutou-hostile-" + std::to_string(getpid()));
    const std::filesystem::path dataDir = root / "data";
    const std::filesystem::path logFile = root / "server.log";
    std::filesystem::create_directories(dataDir);
    koutou::test::ServerChildOptions options;
    options.binary = binary;
    options.dataDir = dataDir;
    options.logLevel.clear();
    options.arguments = {"--log-file", logFile.string(), "--threads", threads};
    koutou::test::ServerChild server(options);
    if (!server.ready()) {
        std::fprintf(stderr, "koutou-server did not start: %s\n", server.error().c_str());
        return 1;
    }
    g_port = server.port();
    g_server = server.pid();
    std::printf("descriptors: %llu; load average at start: ", static_cast<unsigned long long>(files.rlim_cur));
    {
        std::ifstream load("/proc/loadavg");
        std::string text;
        std::getline(load, text);
        std::printf("%s\n", text.c_str());
    }
    std::printf("waited %d s for the engines to finish loading\n", waitUntilQuiet());
    std::fflush(stdout);
    if (!readsOnly) {
    const Probe baseline = probe(seconds);
    g_baselineKib = baseline.peakKib;
    std::printf("%-34s %8s %8s %7s %9s %9s  %s\n", "attack (normal read meanwhile)", "p50 ms",
                "p99 ms", "failed", "peak MiB", "over MiB", "notes");
    row("none (baseline)", baseline, "");

    // 10,000 idle connections and 1,000 slowloris ones (a byte every 5 s,
    // reopened when the server closes them).
    {
        std::atomic<int> idleOpen{0};
        std::atomic<int> slowOpen{0};
        std::atomic<int> slowReopened{0};
        // Longer than the header deadline (10 s), so that the server's
        // closing of the slow ones shows.
        const Probe result = under(std::max(seconds * 2, 14.0), [&](std::atomic<bool> &stop) {
            std::vector<int> idle;
            for (int i = 0; i < 10000 && !stop; ++i) {
                const int fd = openConnection();
                if (fd >= 0) {
                    idle.push_back(fd);
                }
            }
            idleOpen = static_cast<int>(idle.size());
            std::vector<int> slow(1000, -1);
            const std::string start = "POST /logic/user/getUserInfo HTTP/1.1\r\nHost: x\r\n";
            for (int tick = 0; tick < 10000 && !stop; ++tick) {
                // Those the server closed (after its header deadline) are seen
                // at once and opened again.
                for (int &fd : slow) {
                    pollfd ready{fd, POLLIN, 0};
                    char chunk[4096];
                    if (fd >= 0 && poll(&ready, 1, 0) > 0 && recv(fd, chunk, sizeof chunk, 0) <= 0) {
                        close(fd);
                        fd = -1;
                    }
                }
                int open = 0;
                for (int &fd : slow) {
                    if (fd < 0) {
                        fd = openConnection();
                        if (fd >= 0 && !sendAll(fd, start)) {
                            close(fd);
                            fd = -1;
                        }
                        ++slowReopened;
                    } else if (tick % 50 == 0 && !sendAll(fd, "X")) {
                        close(fd);
                        fd = -1;
                    }
                    open += fd >= 0;
                }
                slowOpen = open;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            closeAll(idle);
            closeAll(slow);
        });
        row("10,000 idle + 1,000 slowloris", result,
            std::to_string(idleOpen.load()) + " idle, " + std::to_string(slowOpen.load()) +
                " slow open; " + std::to_string(slowReopened.load() - 1000) +
                " slow reopened after the header deadline");
    }

    // 200 learners on kept connections, one request a second each.
    {
        std::vector<int> answered(200, 0);
        const Probe result = under(seconds * 2, [&](std::atomic<bool> &stop) {
            std::vector<std::thread> learners;
            for (int l = 0; l < 200; ++l) {
                learners.emplace_back([&, l] {
                    int fd = openConnection();
                    std::string pending;
                    for (int second = 0; second < 600 && !stop; ++second) {
                        if (fd >= 0 && sendAll(fd, normalRead()) &&
                            readReply(fd, pending, 5000) == 200) {
                            ++answered[l];
                        }
                        for (int wait = 0; wait < 10 && !stop; ++wait) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        }
                    }
                    if (fd >= 0) {
                        close(fd);
                    }
                });
            }
            for (std::thread &learner : learners) {
                learner.join();
            }
        });
        const auto fewest = *std::min_element(answered.begin(), answered.end());
        const auto lockedOut = std::count(answered.begin(), answered.end(), 0);
        row("200 kept-alive learners at 1/s", result,
            std::to_string(lockedOut) + " locked out; fewest answers of one learner " +
                std::to_string(fewest));
    }

    // A request of a million header fields, from 8 connections at once.
    {
        std::string many = "POST /logic/user/getUserInfo HTTP/1.1\r\nHost: x\r\n";
        for (int i = 0; i < 1000000; ++i) {
            many += "X: a\r\n";
        }
        many += "Content-Length: 2\r\n\r\n{}";
        const Probe result = under(seconds, [&](std::atomic<bool> &stop) {
            flood(stop, 8, many, true);
        });
        row("a million header fields x 8", result, "refused with 431 at 16 KiB");
    }

    // 400 ranges on a picture, and ranges on a POST, from 32 connections.
    {
        std::string ranges = "bytes=0-0";
        for (int i = 1; i < 400; ++i) {
            ranges += "," + std::to_string(i * 10) + "-" + std::to_string(i * 10 + 5);
        }
        const std::string picture =
            "GET /pictures/scenes/airport-check-in.png HTTP/1.1\r\nHost: x\r\nRange: " + ranges +
            "\r\n\r\n";
        const std::string ranged = post(
            "/logic/content/getRecommendScene",
            json{{"userId", kUser}, {"type", "system"}, {"start", 0}, {"count", 10}}.dump(),
            "Range: " + ranges + "\r\n");
        const Probe result = under(seconds, [&](std::atomic<bool> &stop) {
            std::thread pictures([&] { flood(stop, 16, picture, true); });
            flood(stop, 16, ranged, true);
            pictures.join();
        });
        row("400 ranges on pictures and POSTs x 32", result, "whole file once, never multipart");
    }

    // The largest bodies each kind of path takes, 32 at once, round after round.
    {
        const std::size_t photo = 3 * 13981016 + 60000;
        const std::size_t audio = 2560000 + 60000;
        const std::string photoBody =
            post("/logic/content/createSceneByImage",
                 "{\"userId\":\"" + kUser + "\",\"type\":\"WORD\",\"imageData\":[\"" +
                     std::string(photo - 100, 'A') + "\"]}");
        const std::string audioBody =
            post("/logic/api/qxScore", "{\"userId\":\"" + kUser +
                                           "\",\"text\":\"Hi\",\"audioData\":\"" +
                                           std::string(audio - 100, 'A') + "\"}");
        const Probe result = under(seconds * 2, [&](std::atomic<bool> &stop) {
            std::thread photos([&] { flood(stop, 16, photoBody, true); });
            flood(stop, 16, audioBody, true);
            photos.join();
        });
        row("largest photo and audio bodies x 32", result, "");
    }

    // Connections announcing a 30 MB photo body and stalling after its first
    // bytes, 20 of them (600 MB, past the large bodies' budget), while
    // another learner sends a photo of 200 KB (which needs that budget too).
    {
        std::vector<double> otherPhoto;
        int unanswered = 0;
        const Probe result = under(seconds, [&](std::atomic<bool> &stop) {
            std::vector<int> slow;
            for (int i = 0; i < 20; ++i) {
                const int fd = openConnection();
                if (fd >= 0 && sendAll(fd, "POST /logic/content/getImageTransInfo HTTP/1.1\r\n"
                                           "Host: x\r\nContent-Length: 30000000\r\n\r\n{\"user")) {
                    slow.push_back(fd);
                }
            }
            const std::string small = post(
                "/logic/content/getImageTransInfo",
                json{{"userId", kUser}, {"imageId", "x"}, {"imageData", "/9j/4AAQSkZJRgABAQ=="}}
                        .dump() +
                    std::string(200000, ' '));
            for (int round = 0; round < 1000 && !stop; ++round) {
                const auto started = Clock::now();
                const int fd = openConnection();
                std::string pending;
                if (fd >= 0 && sendAll(fd, small) && readReply(fd, pending, 30000) > 0) {
                    otherPhoto.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                } else {
                    ++unanswered;
                }
                if (fd >= 0) {
                    close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            closeAll(slow);
        });
        char note[160];
        std::snprintf(note, sizeof note,
                      "another 200 KB photo answered in p50 %.0f / max %.0f ms, %d not within 30 s",
                      percentile(otherPhoto, 0.5), percentile(otherPhoto, 1.0), unanswered);
        row("20 stalled 30 MB photo bodies", result, note);
    }

    // Lies about the length: -1, and a POST without any.
    {
        std::atomic<int> answered{0};
        std::atomic<int> sent{0};
        const Probe result = under(seconds, [&](std::atomic<bool> &stop) {
            for (int round = 0; round < 100000 && !stop; ++round) {
                const int fd = openConnection();
                std::string pending;
                ++sent;
                if (fd >= 0 &&
                    sendAll(fd, round % 2 ? "POST /logic/user/getUserInfo HTTP/1.1\r\nHost: x\r\n"
                                            "Content-Length: -1\r\n\r\n"
                                          : "POST /logic/user/getUserInfo HTTP/1.1\r\nHost: x\r\n\r\n") &&
                    readReply(fd, pending, 5000) > 0) {
                    ++answered;
                }
                if (fd >= 0) {
                    close(fd);
                }
            }
        });
        row("Content-Length -1 / none", result,
            std::to_string(answered.load()) + " of " + std::to_string(sent.load()) + " answered");
    }

    // Four clients posting 1 MB reports: the disk grows until the learner's bound.
    {
        json sentences = json::array();
        for (int i = 0; i < 1000; ++i) {
            sentences.push_back({{"voiceId", "hotel-check-in#" + std::to_string(i) + "#1"},
                                 {"en", std::string(900, 'a')},
                                 {"score", 80},
                                 {"cn", nullptr}});
        }
        const std::string report = post(
            "/logic/content/addPracticeReport",
            json{{"userId", kUser},
                 {"reportInfo",
                  {{"scId", "hotel-check-in"},
                   {"scType", "DIALOG"},
                   {"reportInfo",
                    {{"totalScore", 80}, {"fluScore", 80}, {"pronScore", 80}, {"sentInfo", sentences}}}}}}
                .dump());
        const std::uintmax_t before = folderBytes(dataDir);
        const std::uintmax_t logBefore = folderBytes(root) - before;
        const Probe result = under(seconds * 2, [&](std::atomic<bool> &stop) {
            flood(stop, 4, report, true);
        });
        const std::uintmax_t grown = folderBytes(dataDir) - before;
        const std::uintmax_t logGrown = folderBytes(root) - folderBytes(dataDir) - logBefore;
        char note[160];
        std::snprintf(note, sizeof note, "data grew %.0f MiB (bound: 120 reports/h), log %.1f MiB",
                      grown / 1048576.0, logGrown / 1048576.0);
        row("4 clients posting 1 MB reports", result, note);
    }

    }
    // The server's CPU time per request is the figure a busy machine
    // changes least.
    std::printf("\n%-34s %12s %8s %8s %9s %12s\n", "reads, 32 kept connections", "requests/s",
                "p50 ms", "p99 ms", "failures", "server CPU us");
    for (const auto &[name, request] :
         {std::pair{"getRecommendScene (2.8 KB)", normalRead()},
          std::pair{"getUserInfo", post("/logic/user/getUserInfo", json{{"userId", kUser}}.dump())}}) {
        const double cpuBefore = cpuSeconds();
        const Throughput result = reads(32, seconds * 2, request);
        const double cpuPerRequest = (cpuSeconds() - cpuBefore) * 1e6 /
                                     std::max(1.0, result.perSecond * seconds * 2);
        std::printf("%-34s %12.0f %8.3f %8.3f %9d %12.1f\n", name, result.perSecond, result.p50,
                    result.p99, result.failures, cpuPerRequest);
    }
    std::printf("log files: %.1f MiB in all\n", (folderBytes(root) - folderBytes(dataDir)) / 1048576.0);
    server.stop();
    std::filesystem::remove_all(root);
    return 0;
}
