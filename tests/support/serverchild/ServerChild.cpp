/*
 * Runs koutou-server as a child process and collects what it prints. The constructor checks the
 * binary, forks, starts a thread that runs drain(), and blocks until the ready line gives the port
 * or the wait fails. drain() fills m_output under m_mutex and signals m_outputChanged, on which
 * waitForReadyLine() sleeps. stop() and kill() share end(), which reaps the process, joins the
 * thread and closes the pipe in that order.
 */
#include "ServerChild.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

namespace koutou::test {

namespace {

std::filesystem::path freshDataDir()
{
    // The counter keeps names apart when two calls in one process read the same clock value; the
    // process id does so between test programs running at once.
    static std::atomic<int> made{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("koutou-server-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(now) + "-" + std::to_string(made++));
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

long processStatusKib(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The colon makes the whole field name match, not just its beginning. For "VmRSS:    1234 kB",
    // stol() skips the blanks, stops at the unit and gives 1234.
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return -1;
}

std::string ServerChildOptions::defaultBinary()
{
    // A variable that is set but empty counts as unset. If no path is known at all, the empty
    // result makes the constructor report that the server is not built.
    if (const char *fromEnvironment = std::getenv("KOUTOU_SERVER_BINARY");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
#ifdef KOUTOU_SERVER_BINARY
    return KOUTOU_SERVER_BINARY;
#else
    return {};
#endif
}

ServerChild::ServerChild(ServerChildOptions options)
    : m_dataDir(options.dataDir.empty() ? freshDataDir() : options.dataDir),
      m_ownsDataDir(options.dataDir.empty())
{
    std::filesystem::create_directories(m_dataDir);
    if (options.binary.empty() || ::access(options.binary.c_str(), X_OK) != 0) {
        m_error = "koutou-server is not built: '" + options.binary + "'";
        return;
    }
    // The wrapper's words come first, so the wrapper is what gets executed and the server's path
    // and options become its arguments.
    std::vector<std::string> argv = options.wrapper;
    argv.insert(argv.end(), {options.binary, "--port", std::to_string(options.port), "--data",
                             m_dataDir.string()});
    if (!options.logLevel.empty()) {
        argv.insert(argv.end(), {"--log-level", options.logLevel});
    }
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    // These pointers refer into argv's strings, which must stay unchanged until the exec. The list
    // is built before the fork, and the null entry marks its end.
    std::vector<char *> raw;
    for (std::string &argument : argv) {
        raw.push_back(argument.data());
    }
    raw.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec: no other child (a later server) inherits this pipe.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        m_error = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // The ready line comes on stdout, the log on stderr: one pipe for both.
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // The variables are set in the child, so the test's own environment is unchanged. They
        // come before the sanitizer step, which therefore also extends an ASAN_OPTIONS given here.
        for (const auto &[name, value] : options.environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // Under AddressSanitizer the server unwinds its allocations the fast
        // way and leaves leak checking to the in-process server tests: the
        // slow unwinding of every allocation makes the voices and the
        // language model take minutes a reply.
        if (const char *asan = ::getenv("ASAN_OPTIONS")) {
            const std::string fast = std::string(asan) + ":fast_unwind_on_malloc=1:detect_leaks=0";
            ::setenv("ASAN_OPTIONS", fast.c_str(), 1);
        }
        ::execvp(raw[0], raw.data());
        // Reached only when the exec fails. Leaving closes the child's end of the pipe, so the
        // parent's wait ends at once instead of running to its time limit.
        _exit(127);
    }
    ::close(pipeFds[1]);
    if (m_pid < 0) {
        ::close(pipeFds[0]);
        m_error = std::string("fork failed: ") + std::strerror(errno);
        return;
    }
    m_outputFd = pipeFds[0];
    // The thread reads for as long as the server lives, so a full pipe does not block the server's
    // logging. m_outputFd has to be set before it starts.
    m_drain = std::thread([this] { drain(); });
    if (!waitForReadyLine(options.readyWithin)) {
        // The message keeps the last 2000 characters: of 5000, those from position 3000 on. It is
        // put together before stop(), so it shows what had arrived when the wait failed.
        const std::string seen = output();
        m_error = "koutou-server did not say it was ready within " +
                  std::to_string(options.readyWithin.count() / 1000) +
                  " s: " + seen.substr(seen.size() > 2000 ? seen.size() - 2000 : 0);
        stop();
    }
}

ServerChild::~ServerChild()
{
    // The server has to be gone before its folder is removed, or it could still be writing there.
    stop();
    if (m_ownsDataDir) {
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }
}

void ServerChild::drain()
{
    char buffer[4096];
    for (;;) {
        // The blocking read happens outside the lock, so output() and the ready wait are not held
        // up while the server is silent.
        const ssize_t n = ::read(m_outputFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        std::lock_guard lock(m_mutex);
        if (n <= 0) {
            m_outputEnded = true;
            m_outputChanged.notify_all();
            return;
        }
        m_output.append(buffer, std::size_t(n));
        m_outputChanged.notify_all();
    }
}

bool ServerChild::waitForReadyLine(std::chrono::milliseconds within)
{
    static const std::string marker = "koutou-server ready on port ";
    std::unique_lock lock(m_mutex);
    const bool came = m_outputChanged.wait_for(lock, within, [this] {
        const std::size_t at = m_output.find(marker);
        // The newline is required because a read can end in the middle of the number: "port 87"
        // followed by "65" must not be taken as 87. The end of the output also wakes the wait,
        // which is why the line is looked for again below.
        return m_outputEnded ||
               (at != std::string::npos && m_output.find('\n', at) != std::string::npos);
    });
    const std::size_t at = m_output.find(marker);
    if (!came || at == std::string::npos || m_output.find('\n', at) == std::string::npos) {
        return false;
    }
    m_port = std::atoi(m_output.c_str() + at + marker.size());
    return m_port > 0;
}

std::string ServerChild::output() const
{
    std::lock_guard lock(m_mutex);
    return m_output;
}

void ServerChild::stop()
{
    end(SIGTERM);
}

void ServerChild::kill()
{
    // SIGKILL cannot be handled, so the server gets no chance to shut down in order, unlike with
    // stop().
    end(SIGKILL);
}

void ServerChild::end(int signal)
{
    // The members are reset as they are released, so a second call, such as the destructor's after
    // stop(), finds nothing to do. Clearing m_pid also keeps a later signal from reaching another
    // process that was given the same id.
    if (m_pid > 0) {
        ::kill(m_pid, signal);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    // The output ends with the process (and with any child it left holding
    // the pipe: the drain waits for those too).
    if (m_drain.joinable()) {
        m_drain.join();
    }
    // The descriptor is closed after the join because drain() reads from it until the output ends.
    if (m_outputFd >= 0) {
        ::close(m_outputFd);
        m_outputFd = -1;
    }
}

} // namespace koutou::test
