#pragma once

#include <filesystem>
#include <string>

namespace koutou::test {

// Whether this run tests the PostgreSQL store (KOUTOU_TEST_STORE=postgresql;
// ctest runs every API test once with each store).
bool testsPostgres();

// A throwaway PostgreSQL cluster for this test process: initdb in a
// temporary folder (as an unprivileged user when the tests run as root),
// pg_ctl on a free loopback port, stopped and removed at the end. Started
// before the first test; when PostgreSQL's binaries are absent, every test
// is skipped with a message saying so.
class PostgresCluster
{
public:
    // The cluster of this process; null unless testsPostgres() and started.
    static PostgresCluster *shared();

    PostgresCluster(); // throws std::runtime_error when it cannot start
    ~PostgresCluster();

    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // The URI of the database named for the key (created when new): the
    // same key gives the same database, as the same data folder gives the
    // same SQLite file.
    std::string databaseFor(const std::string &key);
    std::string uri(const std::string &database) const;
    // Runs statements as the cluster's superuser, in its "postgres" database;
    // throws when they fail.
    void administer(const std::string &sql);
    int port() const { return m_port; }

    // The folder of PostgreSQL's programs, empty when none is installed.
    static std::filesystem::path binaries();

private:
    int runAsOwner(const std::string &command) const;

    std::filesystem::path m_dir;
    std::filesystem::path m_bin;
    int m_port = 0;
    bool m_started = false;
};

} // namespace koutou::test
