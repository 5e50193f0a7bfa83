#include "ServerBinary.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace koutou::testing {

ServerBinary::ServerBinary(std::vector<std::string> arguments,
                           std::map<std::string, std::string> environment)
    : m_dataDir(std::filesystem::temp_directory_path() /
                ("koutou-language-" + std::to_string(::getpid()) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
{
    std::filesystem::create_directories(m_dataDir);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return;
    }
    std::vector<std::string> argv{KOUTOU_SERVER_BINARY, "--port",      "0",   "--data",
                                  m_dataDir.string(),   "--log-level", "info"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_pid = fork();
    if (m_pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (const auto &[name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // Under AddressSanitizer: fast unwinding, no leak check in the child
        // (the slow unwinding of every allocation makes the models crawl).
        if (const char *asan = getenv("ASAN_OPTIONS")) {
            const std::string options =
                std::string(asan) + ":fast_unwind_on_malloc=1:detect_leaks=0";
            setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
        std::vector<char *> raw;
        for (std::string &a : argv) {
            raw.push_back(a.data());
        }
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    close(pipeFds[1]);
    m_stderr = pipeFds[0];

    // Read the log until the server says where it listens.
    const std::string marker = "listening on http://127.0.0.1:";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{m_stderr, POLLIN, 0};
        if (poll(&fd, 1, 1000) <= 0) {
            continue;
        }
        const ssize_t n = read(m_stderr, buffer, sizeof buffer);
        if (n <= 0) {
            break; // the server ended
        }
        std::lock_guard lock(m_mutex);
        m_log.append(buffer, std::size_t(n));
        const std::size_t at = m_log.find(marker);
        if (at != std::string::npos && m_log.find(' ', at + marker.size()) != std::string::npos) {
            m_port = std::stoi(m_log.substr(at + marker.size()));
            break;
        }
    }
    m_drain = std::thread([this] { drain(); });
}

void ServerBinary::drain()
{
    char buffer[4096];
    ssize_t n;
    while ((n = read(m_stderr, buffer, sizeof buffer)) > 0) {
        std::lock_guard lock(m_mutex);
        m_log.append(buffer, std::size_t(n));
    }
}

ServerBinary::~ServerBinary()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_drain.joinable()) {
        m_drain.join();
    }
    if (m_stderr >= 0) {
        close(m_stderr);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

nlohmann::json ServerBinary::post(const std::string &path, const nlohmann::json &body,
                                  const std::string &contentType) const
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_read_timeout(120, 0);
    const auto result = client.Post(path.c_str(), body.dump(), contentType.c_str());
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

httplib::Result ServerBinary::get(const std::string &url) const
{
    const std::size_t path = url.find('/', url.find("://") + 3);
    httplib::Client client("127.0.0.1", m_port);
    return client.Get(url.substr(path).c_str());
}

std::string ServerBinary::log() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

} // namespace koutou::testing
