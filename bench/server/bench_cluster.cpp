// koutou-server instances on one PostgreSQL store behind HAProxy, started by
// deploy/run-cluster on this machine, each instance pinned to its own cores
// as if it ran on a machine of its own (the database, HAProxy and this
// client on the cores left):
//   reads at 96 connections through HAProxy, one instance and three, in
//   turns on one cluster (three rounds; the medians compared);
//   a burst of 10,000 reports through HAProxy with one of three instances
//   killed (kill -9) a third of the way: acknowledged reports lost, and the
//   requests that failed.
// bench_cluster [--cpus-per-instance K (default 2)] [--seconds S (default 5)]
//               [--reads-only N: only the reads, with N instances (for a profile)]
#include "ClusterChild.h"
#include "FreePort.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using nlohmann::json;
using Clock = std::chrono::steady_clock;

using koutou::test::ClusterChild;

namespace {

// CPU seconds (user + system) a process has used; 0 once it is gone.
double cpuSeconds(pid_t pid)
{
    // Reading a process that has already gone leaves `text` empty, so the search for ')' below
    // finds nothing and the function returns 0.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The process name stands in parentheses and may itself hold spaces or ')', so the fields are
    // counted from the last ')' on the line; counting from the start would shift with such a name.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    // After the name: state is field 3; utime and stime are 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14) {
            ticks += std::stod(field);
        }
    }
    // The kernel counts CPU time in clock ticks: with 100 ticks a second, utime 180 and stime 70
    // come to 2.5 seconds.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The processes whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Only the directories of /proc with an all-digit name are processes; this also keeps
        // std::stoi below from meeting a name it can't convert.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        const std::size_t end = text.rfind(')');
        // A process may end between the directory listing and this read; its empty text is passed
        // over instead of ending the scan.
        if (end == std::string::npos) {
            continue;
        }
        std::istringstream fields(text.substr(end + 2));
        std::string state;
        pid_t ppid = 0;
        if (fields >> state >> ppid && ppid == parent) {
            children.push_back(std::stoi(name));
        }
    }
    return children;
}

// CPU used by the parts of the cluster while reads ran, per 1,000 reads.
struct CpuShare
{
    // The fields carry two units: total CPU seconds in a snapshot from cpuUsed(), and CPU
    // milliseconds per 1,000 requests in what perThousand() returns. Only differences of snapshots
    // mean anything as a cost of the reads.
    double instances = 0;
    double postgres = 0;
    double haproxy = 0;
    double client = 0;
};

// What each part used between two snapshots, in CPU milliseconds per 1,000
// requests.
CpuShare perThousand(const CpuShare &before, const CpuShare &after, double requests)
{
    // The factor 1e6 is 1,000 (seconds to milliseconds) times 1,000 (per thousand requests). With
    // 40,000 requests the scale is 25, so 2 CPU seconds become 50 ms per 1,000 requests. Zero
    // requests give zeros instead of a division by zero.
    const double scale = requests > 0 ? 1e6 / requests : 0;
    return {(after.instances - before.instances) * scale,
            (after.postgres - before.postgres) * scale, (after.haproxy - before.haproxy) * scale,
            (after.client - before.client) * scale};
}

// The cluster with what the bench asks of HAProxy and the processes' CPU.
class Cluster : public ClusterChild
{
public:
    // The braces fill the base's options by position, so the order matters, above all for the
    // neighbouring integers. The second value is the directory two levels above the server binary:
    // /x/server/program gives /x.
    Cluster(int instances, int cpus, const std::filesystem::path &workdir, int port)
        : ClusterChild({KOUTOU_RUN_CLUSTER,
                        std::filesystem::path(KOUTOU_SERVER_BINARY).parent_path().parent_path(),
                        workdir, port, instances, cpus})
    {
    }
    // A command of HAProxy's runtime interface and its answer.
    std::string haproxy(const std::string &command) const
    {
        const std::string path = (workdir() / "haproxy.sock").string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must be strictly shorter than sun_path, since the zeroed `address` supplies the
        // terminating NUL after the copied characters. A path that is too long gives an empty
        // answer, as a failed connection does.
        if (path.size() >= sizeof address.sun_path) {
            return {};
        }
        std::copy(path.begin(), path.end(), address.sun_path);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        std::string answer;
        if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            const std::string line = command + "\n";
            if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
                char buffer[4096];
                // Each call opens its own connection and sends one line; HAProxy closes it after
                // answering, so reading until end of file collects an answer of any length.
                for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
                    answer.append(buffer, got);
                }
            }
        }
        if (fd >= 0) {
            close(fd);
        }
        return answer;
    }
    // HAProxy sends requests to the first `active` instances only.
    void useInstances(int active) const
    {
        // HAProxy's servers are named from koutou1 while `i` starts at 0. With three instances and
        // `active` 1, koutou1 is enabled and koutou2 and koutou3 are disabled; a later call with 3
        // enables all of them again.
        for (int i = 0; i < static_cast<int>(instancePids().size()); ++i) {
            haproxy(std::string(i < active ? "enable" : "disable") + " server instances/koutou" +
                    std::to_string(i + 1));
        }
    }
    // The requests HAProxy has open on an instance now.
    int openOn(int index) const
    {
        // "show stat" is CSV: proxy name, server name, …, current sessions.
        std::istringstream stat(haproxy("show stat"));
        // The closing comma makes the match exact: without it, the prefix for koutou1 would also
        // match a koutou10.
        const std::string server = "instances,koutou" + std::to_string(index + 1) + ",";
        for (std::string line; std::getline(stat, line);) {
            if (line.rfind(server, 0) == 0) {
                std::istringstream fields(line);
                std::string field;
                // Current sessions are the fifth column, index 4: a row starting
                // "instances,koutou1,0,0,7," gives 7. An empty field counts as 0.
                for (int column = 0; column <= 4 && std::getline(fields, field, ','); ++column) {
                    if (column == 4) {
                        return field.empty() ? 0 : std::stoi(field);
                    }
                }
            }
        }
        // -1 tells "no such row, or no answer from HAProxy" apart from an instance with 0 open
        // sessions.
        return -1;
    }
    // CPU seconds used so far by the instances, PostgreSQL's processes and
    // HAProxy.
    CpuShare cpuUsed() const
    {
        CpuShare used;
        for (pid_t pid : instancePids()) {
            used.instances += cpuSeconds(pid);
        }
        // The first line of postmaster.pid is the process id of PostgreSQL's main process. Its
        // server processes are its direct children, so that one level of children is added to it;
        // without the file the PostgreSQL share stays 0.
        std::ifstream postmasterFile(workdir() / "pg" / "data" / "postmaster.pid");
        pid_t postmaster = 0;
        if (postmasterFile >> postmaster) {
            used.postgres += cpuSeconds(postmaster);
            for (pid_t pid : childrenOf(postmaster)) {
                used.postgres += cpuSeconds(pid);
            }
        }
        // HAProxy is recognised by its process name among the direct children of the cluster
        // script; one started deeper in the process tree would not be counted.
        for (pid_t pid : childrenOf(scriptPid())) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string name;
            if (std::getline(comm, name) && name == "haproxy") {
                used.haproxy += cpuSeconds(pid);
            }
        }
        // The load generator's own cost is measured as well, since it shares cores with HAProxy
        // and the database and can hold the throughput down.
        used.client = cpuSeconds(getpid());
        return used;
    }
};

// No answer at all gives a null value, and a body that is not JSON gives a discarded one, because
// parsing is told not to throw. The HTTP status is not looked at; callers judge by retCode in the
// body.
json post(httplib::Client &client, const std::string &path, const json &body)
{
    const auto result = client.Post(path.c_str(), body.dump(), "text/plain");
    return result ? json::parse(result->body, nullptr, false) : json();
}

// Latencies are in milliseconds and come from successful requests only; failures are counted apart
// and enter neither the rate nor the percentiles.
struct ReadFigures
{
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    int failed = 0;
};

// Closed-loop load: each of the `connections` threads sends its next request only once the
// previous one is answered, so at most that many requests are open at a time. The call returns
// after all threads are joined, which lets the caller take a CPU snapshot right after it.
ReadFigures reads(int port, int connections, double seconds)
{
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    const json body{{"userId", "13800138000"}, {"type", "system"}, {"start", 0}, {"count", 10}};
    const std::string text = body.dump();
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&] {
            // One client per thread with keep-alive gives each thread its own lasting connection,
            // so the figures don't include a new TCP connection for each request.
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(30);
            // Samples gather in a vector of the thread's own and are merged under the lock once at
            // the end, so the threads don't wait for one another while being measured.
            std::vector<double> mine;
            while (!stop) {
                const auto started = Clock::now();
                const auto result =
                    client.Post("/logic/content/getRecommendScene", text, "text/plain");
                if (!result || result->status != 200) {
                    ++failed;
                    continue;
                }
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // The flag is only looked at between requests: those already sent are still finished and
    // recorded before the joins below return.
    stop = true;
    for (std::thread &thread : threads) {
        thread.join();
    }
    std::sort(latencies.begin(), latencies.end());
    ReadFigures figures;
    // The rate is taken over the requested duration, so a caller gets the number of successful
    // reads back as perSecond * seconds, as main does for the CPU figures.
    figures.perSecond = latencies.size() / seconds;
    if (!latencies.empty()) {
        figures.p50 = latencies[latencies.size() / 2];
        // The integer arithmetic keeps the index inside the sorted list: 200 samples give index
        // 198 and a single sample gives index 0.
        figures.p99 = latencies[latencies.size() * 99 / 100];
    }
    figures.failed = failed;
    return figures;
}

std::filesystem::path freshDir(const std::string &name)
{
    // The process id and the clock's count keep runs, and the two clusters of one run, in
    // directories of their own. The caller removes the directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     (name + "-" + std::to_string(getpid()) + "-" +
                      std::to_string(Clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    return dir;
}

// This client runs on the cores the instances leave (where HAProxy and the
// database run too), so that the instances' cores serve only them.
void keepOffTheInstances(int instanceCores)
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // Without a core left over, or when the number of cores is unknown (0), the affinity stays as
    // it is, since an empty set could not be applied.
    if (instanceCores <= 0 || instanceCores >= cores) {
        return;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    // The instances are taken to hold the lowest cores: three instances with 2 each on 16 cores
    // leave cores 6 to 15 for this client.
    for (int core = instanceCores; core < cores; ++core) {
        CPU_SET(core, &set);
    }
    // The mask is set on the calling thread, and threads created afterwards inherit it; the call
    // therefore has to come before reads() starts its threads.
    sched_setaffinity(0, sizeof set, &set);
}

// Takes its values by copy, so sorting leaves the caller's list in round order. Three rounds give
// the middle one; an even number of values gives the upper of the two middle ones, and no values
// give 0.
double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    int cpus = 2;
    int readsOnly = 0;
    double seconds = 5;
    // Arguments are read in pairs of name and value. An unknown name is skipped along with its
    // value, and a last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--cpus-per-instance") {
            cpus = std::stoi(argv[i + 1]);
        } else if (name == "--reads-only") {
            readsOnly = std::stoi(argv[i + 1]);
        } else if (name == "--seconds") {
            seconds = std::stod(argv[i + 1]);
        }
    }
    constexpr int kConnections = 96;
    std::printf("reads through HAProxy at %d connections, %.0f s each, %d cores per instance\n",
                kConnections, seconds, cpus);
    // One cluster of three instances; HAProxy sends to one of them or to all
    // three, in turns, so that both figures meet the same database and the
    // same load of the machine.
    const int instancesStarted = readsOnly > 0 ? readsOnly : 3;
    const int rounds = readsOnly > 0 ? 1 : 3;
    std::printf("| instances | round | requests/s | p50 ms | p99 ms | failed | CPU ms per 1,000 "
                "reads: instances / PostgreSQL / HAProxy / this client |\n"
                "|---|---|---|---|---|---|---|\n");
    std::map<int, std::vector<double>> throughput;
    {
        const auto dir = freshDir("koutou-bench-cluster");
        const int port = koutou::test::freeLoopbackPortBlock(40);
        {
            // The inner block ends the Cluster object before its directory is removed below. When
            // the start fails, the directory is left in place so that the path in the message can
            // be looked into.
            Cluster cluster(instancesStarted, cpus, dir, port);
            if (!cluster.waitUntilReady()) {
                std::fprintf(stderr, "the cluster did not start (see %s)\n", dir.c_str());
                return 1;
            }
            keepOffTheInstances(instancesStarted * cpus);
            reads(port, kConnections, 1); // warm up
            const std::vector<int> configurations =
                readsOnly > 0 ? std::vector<int>{readsOnly} : std::vector<int>{1, 3};
            for (int round = 1; round <= rounds; ++round) {
                for (int active : configurations) {
                    // Alternating between one and three within each round spreads a slow drift of
                    // the machine over both configurations.
                    cluster.useInstances(active);
                    reads(port, kConnections, 0.5); // settle
                    // Taken after the settling reads, so that their CPU time and the switch of
                    // instances are not charged to the measured ones.
                    const CpuShare before = cluster.cpuUsed();
                    const ReadFigures figures = reads(port, kConnections, seconds);
                    const CpuShare cpu =
                        perThousand(before, cluster.cpuUsed(), figures.perSecond * seconds);
                    throughput[active].push_back(figures.perSecond);
                    std::printf(
                        "| %d | %d | %.0f | %.2f | %.2f | %d | %.0f / %.0f / %.0f / %.0f |\n",
                        active, round, figures.perSecond, figures.p50, figures.p99, figures.failed,
                        cpu.instances, cpu.postgres, cpu.haproxy, cpu.client);
                    // Rows appear as they are measured even when the output goes to a file or
                    // pipe, where stdout is otherwise held back in a buffer.
                    std::fflush(stdout);
                }
            }
        }
        std::filesystem::remove_all(dir);
    }
    const double single = median(throughput[1]);
    const double three = median(throughput[3]);

    if (readsOnly > 0) {
        return 0;
    }

    // The burst: 100 learners, 100 reports each (within the hourly allowance).
    const auto dir = freshDir("koutou-bench-burst");
    const int port = koutou::test::freeLoopbackPortBlock(40);
    constexpr int kLearners = 100;
    constexpr int kReportsEach = 100;
    // These results live outside the block below because they are printed after the cluster object
    // is gone and its directory is removed.
    std::size_t acknowledgedCount = 0;
    int lost = 0;
    int failed = 0;
    int inFlightAtKill = 0;
    int inFlightOnKilled = 0;
    double burstSeconds = 0;
    {
        Cluster cluster(3, cpus, dir, port);
        if (!cluster.waitUntilReady()) {
            std::fprintf(stderr, "the cluster did not start (see %s)\n", dir.c_str());
            return 1;
        }
        std::vector<std::string> learners;
        for (int l = 0; l < kLearners; ++l) {
            // Adding 1000 keeps the suffix at four digits, so each number has eleven: learner 7
            // becomes 13700001007.
            const std::string phone = "1370000" + std::to_string(1000 + l);
            // The code is requested from one instance directly, not through HAProxy, because
            // loggedCode() is asked about that same instance; both calls must keep the same index.
            // The sign-in then goes through HAProxy and may reach another instance.
            httplib::Client first("127.0.0.1", cluster.instancePort(1));
            post(first, "/logic/user/getVerifyCode", {{"qxId", "QXOO1"}, {"phoneNumber", phone}});
            httplib::Client any("127.0.0.1", port);
            const json login =
                post(any, "/logic/user/loginByPhone",
                     {{"phoneNumber", phone}, {"code", cluster.loggedCode(1, phone)}});
            if (login.value("retCode", -1) != 0) {
                std::fprintf(stderr, "sign-in failed: %s\n", login.dump().c_str());
                return 1;
            }
            learners.push_back(phone);
        }
        std::mutex mutex;
        std::vector<std::pair<std::string, std::string>> acknowledged;
        // Shared by all threads: `next` hands out the report numbers, and `started` minus `done`
        // is the number of requests in flight.
        std::atomic<int> next{0};
        std::atomic<int> started{0};
        std::atomic<int> done{0};
        std::atomic<int> failures{0};
        std::map<std::string, int> failureKinds;
        const int total = kLearners * kReportsEach;
        std::vector<std::thread> threads;
        const auto begin = Clock::now();
        for (int c = 0; c < kConnections; ++c) {
            threads.emplace_back([&] {
                // After a failure the connection is opened anew, as the app
                // does: HAProxy closes a connection that it answered 502 on.
                auto fresh = [port] {
                    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
                    client->set_keep_alive(true);
                    client->set_read_timeout(60);
                    return client;
                };
                auto connection = fresh();
                // The atomic increment gives each report number to one thread only. A thread stops
                // at its first number of `total` or above, so `next` ends higher than `total`.
                for (int i = next++; i < total; i = next++) {
                    httplib::Client &client = *connection;
                    // Numbers 0 to 9999 modulo 100 give each learner exactly 100 reports: number
                    // 205 goes to learner 5. The list is complete before the threads start and is
                    // only read here, so it needs no lock.
                    const std::string &learner = learners[i % kLearners];
                    const json body{{"userId", learner},
                                    {"reportInfo",
                                     {{"scId", "fruit-words"},
                                      {"scType", "WORD"},
                                      {"reportInfo",
                                       {{"totalScore", i % 100},
                                        {"fluScore", 80},
                                        {"pronScore", 90},
                                        {"sentInfo", json::array()}}}}}};
                    ++started;
                    const auto result =
                        client.Post("/logic/content/addPracticeReport", body.dump(), "text/plain");
                    // Raised for failures too; otherwise the wait for a third of the reports could
                    // hang when requests fail.
                    ++done;
                    const json reply = result ? json::parse(result->body, nullptr, false) : json();
                    // The type is checked first because value() throws on anything but an object,
                    // and `reply` is null without an answer or discarded when the body is not
                    // JSON.
                    if (reply.is_object() && reply.value("retCode", -1) == 0) {
                        std::lock_guard lock(mutex);
                        acknowledged.emplace_back(learner, reply["reportId"]);
                    } else {
                        ++failures;
                        // This destroys the client that the reference `client` names, so nothing
                        // may use that reference until the next turn binds it again. The failed
                        // report is not sent a second time: it counts as failed, not as lost.
                        connection = fresh();
                        std::lock_guard lock(mutex);
                        // The key joins the status with the first 60 characters of the body, so
                        // equal failures share a count. An answer with status 200 but a retCode
                        // other than 0 lands here as well.
                        ++failureKinds[!result ? std::string("no answer")
                                               : "HTTP " + std::to_string(result->status) + " " +
                                                     result->body.substr(0, 60)];
                    }
                }
            });
        }
        // With 10,000 reports the kill comes once 3,333 requests have ended, while the threads go
        // on sending.
        while (done < total / 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Both figures are taken before the kill, since afterwards they would no longer describe
        // what it interrupted. openOn() and kill9() get the same index, so that they speak of the
        // same instance.
        inFlightAtKill = started - done;
        inFlightOnKilled = cluster.openOn(0);
        cluster.kill9(0);
        for (std::thread &thread : threads) {
            thread.join();
        }
        burstSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
        for (const auto &[kind, count] : failureKinds) {
            std::printf("failed: %d × %s\n", count, kind.c_str());
        }
        failed = failures;
        acknowledgedCount = acknowledged.size();
        // The check starts once all senders are joined and the instance is dead, so a report
        // acknowledged by the killed instance has to be found by way of the others. It runs inside
        // the block because it needs the cluster up.
        httplib::Client check("127.0.0.1", port);
        for (const auto &[learner, reportId] : acknowledged) {
            const json stored = post(check, "/logic/content/getPracticeInfoById",
                                     {{"userId", learner}, {"reportId", reportId}});
            if (stored.value("retCode", -1) != 0) {
                ++lost;
            }
        }
    }
    // The instances' errors, if any, say why a request failed.
    int shown = 0;
    for (int i = 1; i <= 3; ++i) {
        std::ifstream log(dir / ("instance" + std::to_string(i) + ".log"));
        // The limit of six lines holds for the three logs together, so a noisy first log can use
        // it up. This has to run before the directory is removed below.
        for (std::string line; std::getline(log, line) && shown < 6;) {
            if (line.find("[error]") != std::string::npos) {
                std::printf("instance %d: %s\n", i, line.substr(0, 300).c_str());
                ++shown;
            }
        }
    }
    std::filesystem::remove_all(dir);
    std::printf("\nthree instances ÷ one (medians of %d rounds): %.2f× (goal ≥ 2.5×)\n", rounds,
                single > 0 ? three / single : 0.0);
    std::printf("burst of %d reports through HAProxy, 96 connections, kill -9 of one of three "
                "instances a third of the way (%.1f s):\n",
                kLearners * kReportsEach, burstSeconds);
    std::printf("| acknowledged | lost of those | failed | in flight at the kill: on the killed "
                "instance / on all |\n|---|---|---|---|\n| %zu | %d | %d | %d / %d |\n",
                acknowledgedCount, lost, failed, inFlightOnKilled, inFlightAtKill);
    // Only a lost acknowledged report makes the burst run fail; failed requests and a ratio below
    // the goal are printed but leave the exit status at 0.
    return lost == 0 ? 0 : 1;
}
