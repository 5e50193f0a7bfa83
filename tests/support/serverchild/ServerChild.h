#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace koutou::test {

// A field of a process's /proc status in KiB ("VmRSS", "VmHWM"); -1 when
// the process or the field is not there.
long processStatusKib(pid_t pid, const char *field);

// How to start koutou-server as a child process.
struct ServerChildOptions
{
    // The binary; the build's own server unless set.
    std::string binary = defaultBinary();
    // Port 0: the server binds a free loopback port and says which. A restart
    // names the port of the run before.
    int port = 0;
    // Empty: a fresh folder below the temp folder, removed at the end. A
    // given folder is kept (a restart reads it again).
    std::filesystem::path dataDir;
    // Empty: the server's own default.
    std::string logLevel = "warn";
    // Added after --port, --data and --log-level.
    std::vector<std::string> arguments;
    // A command the server runs under (found on PATH), given the binary and
    // its arguments as its own last arguments; it must exec them in place.
    std::vector<std::string> wrapper;
    // Set in the child's environment on top of this process's.
    std::map<std::string, std::string> environment;
    // The seed import and the decoders' warm-up take a while on a busy
    // machine (and much longer under a sanitizer), hence the generous bound.
    std::chrono::milliseconds readyWithin = std::chrono::minutes(3);

    // KOUTOU_SERVER_BINARY of the environment, else the build's server.
    static std::string defaultBinary();
};

// The real koutou-server as a child process: started by the constructor,
// which returns once the server's ready line ("koutou-server ready on port
// N") came or it ended or the bound passed; stopped (SIGTERM, then waited
// for) when the object goes away. Its output and log are kept.
class ServerChild
{
public:
    explicit ServerChild(ServerChildOptions options = {});
    ~ServerChild();
    ServerChild(const ServerChild &) = delete;
    ServerChild &operator=(const ServerChild &) = delete;

    // The server said it answers; port() is where.
    bool ready() const { return m_port > 0; }
    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    const std::filesystem::path &dataDir() const { return m_dataDir; }
    // The server's resident memory now ("VmRSS") or at its peak ("VmHWM").
    long statusKib(const char *field) const { return processStatusKib(m_pid, field); }
    // Everything the server wrote on its output and its log so far.
    std::string output() const;
    // Why the start failed (empty when ready).
    std::string error() const { return m_error; }

    // Ends the server: SIGTERM and a wait for it to end (stop), or SIGKILL
    // (kill, for the tests of a crash). Both are safe to call twice.
    void stop();
    void kill();

private:
    void end(int signal);
    void drain();
    bool waitForReadyLine(std::chrono::milliseconds within);

    std::filesystem::path m_dataDir;
    bool m_ownsDataDir = false;
    pid_t m_pid = -1;
    int m_outputFd = -1;
    int m_port = 0;
    std::string m_error;
    std::thread m_drain;
    mutable std::mutex m_mutex;
    std::condition_variable m_outputChanged;
    std::string m_output;
    bool m_outputEnded = false;
};

} // namespace koutou::test
