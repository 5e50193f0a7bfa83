/*
 * Runs the cluster script in a child bash and reads its standard output through a pipe. The
 * constructor only launches it; waitUntilReady() then has to succeed before kill9() is used,
 * because it fills in the instances' process ids. Sign-in codes come from the log files in the
 * work folder, not from the pipe.
 */
#include "ClusterChild.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace koutou::test {

ClusterChild::ClusterChild(const ClusterChildOptions &options) : m_options(options)
{
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    std::vector<std::string> arguments{"bash",        options.script,
                                       "--instances", std::to_string(options.instances),
                                       "--port",      std::to_string(options.port),
                                       "--build",     options.build.string(),
                                       "--workdir",   options.workdir.string()};
    if (options.cpusPerInstance > 0) {
        arguments.insert(arguments.end(),
                         {"--cpus-per-instance", std::to_string(options.cpusPerInstance)});
    }
    arguments.insert(arguments.end(), {"--", "--log-level", "info"});
    // The pointers refer into the strings of arguments, so that vector must not change from here
    // until execv().
    std::vector<char *> argv;
    for (std::string &argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv("/bin/bash", argv.data());
        _exit(127);
    }
    // The parent gives up its write end; while it held one, fgets() would never see the end of the
    // output.
    close(out[1]);
    m_out = fdopen(out[0], "r");
}

ClusterChild::~ClusterChild()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        // The script is reaped before the pipe is closed, so what it prints while stopping still
        // has a reader.
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out) {
        fclose(m_out);
    }
}

bool ClusterChild::waitUntilReady()
{
    static const std::regex ready(R"(cluster ready on port \d+ \(instances: ([\d ]+);)");
    char line[1024];
    while (m_out && fgets(line, sizeof line, m_out)) {
        std::smatch match;
        const std::string text = line;
        // A line with "cluster ready on port 9000 (instances: 41 42 43;" yields the ids 41, 42 and
        // 43. The result is true only if their number equals the instances asked for.
        if (std::regex_search(text, match, ready)) {
            std::istringstream pids(match[1].str());
            for (pid_t pid; pids >> pid;) {
                m_instances.push_back(pid);
            }
            return static_cast<int>(m_instances.size()) == m_options.instances;
        }
    }
    return false;
}

void ClusterChild::kill9(int index) const
{
    ::kill(m_instances.at(index), SIGKILL);
}

int ClusterChild::loggedCode(int index, const std::string &phone) const
{
    // Indexes start at 0 but the log names at 1, so index 0 reads instance1.log.
    std::ifstream log(m_options.workdir / ("instance" + std::to_string(index + 1) + ".log"));
    const std::string marker = "sign-in code for " + phone + ": ";
    int code = -1;
    for (std::string line; std::getline(log, line);) {
        if (const auto at = line.find(marker); at != std::string::npos) {
            // Four characters are read as a number, so a code logged as 0042 comes back as 42.
            // Later matches overwrite earlier ones.
            code = std::stoi(line.substr(at + marker.size(), 4));
        }
    }
    return code;
}

} // namespace koutou::test
