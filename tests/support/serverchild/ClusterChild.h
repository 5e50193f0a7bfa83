#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace koutou::test {

struct ClusterChildOptions
{
    std::string script;            // deploy/run-cluster
    std::filesystem::path build;   // the build folder whose bin/ holds koutou-server
    std::filesystem::path workdir; // the store, HAProxy's files and the instances' logs
    int port = 0;                  // HAProxy's; the instances take port + 36 + i
    int instances = 3;
    int cpusPerInstance = 0; // 0: the script's own choice
};

// koutou-server instances on one PostgreSQL store behind HAProxy, started by
// deploy/run-cluster as a child process and stopped with it.
class ClusterChild
{
public:
    explicit ClusterChild(const ClusterChildOptions &options);
    ~ClusterChild();
    ClusterChild(const ClusterChild &) = delete;
    ClusterChild &operator=(const ClusterChild &) = delete;

    // Reads the script's output until it says the cluster is ready (its own
    // bound: every instance healthy); false when it ended first.
    bool waitUntilReady();

    int instancePort(int index) const { return m_options.port + 36 + index; }
    void kill9(int index) const;
    // The last sign-in code an instance logged for a number, or -1.
    int loggedCode(int index, const std::string &phone) const;

    const std::vector<pid_t> &instancePids() const { return m_instances; }
    pid_t scriptPid() const { return m_pid; }
    const std::filesystem::path &workdir() const { return m_options.workdir; }

private:
    ClusterChildOptions m_options;
    pid_t m_pid = -1;
    FILE *m_out = nullptr;
    std::vector<pid_t> m_instances;
};

} // namespace koutou::test
