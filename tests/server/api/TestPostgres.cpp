/*
 * Runs a throwaway PostgreSQL server for the tests when KOUTOU_TEST_STORE is "postgresql". A
 * static initializer registers a googletest environment, whose SetUp builds the one shared cluster
 * before the tests and whose TearDown destroys it after them. The cluster's constructor makes a
 * temporary folder, runs initdb and starts the server; its destructor stops the server and deletes
 * the folder. Tests reach it through shared(), which is null while no cluster is up, and
 * databaseFor() turns a key into the URI of a database named after the key's hash.
 */
#include "TestPostgres.h"

#include "FreePort.h"
#include "SecureRandom.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace koutou::test {
namespace {

// The unprivileged user that owns the cluster when the tests run as root
// (PostgreSQL refuses to run as root).
constexpr const char *kClusterUser = "nobody";

// Wraps text in single quotes for sh. A quote inside closes the string, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'. This nests, as the start command needs: a quoted path
// sits inside the quoted server options, and runAsOwner() may quote the whole command once more.
std::string quoted(const std::string &text)
{
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::unique_ptr<PostgresCluster> &sharedCluster()
{
    static std::unique_ptr<PostgresCluster> cluster;
    return cluster;
}

class PostgresEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (PostgresCluster::binaries().empty()) {
            GTEST_SKIP() << "PostgreSQL's binaries (initdb, pg_ctl) are not installed: the "
                            "PostgreSQL store is not tested (scripts/install-deps installs them)";
        }
        try {
            sharedCluster() = std::make_unique<PostgresCluster>();
        } catch (const std::exception &failure) {
            FAIL() << failure.what();
        }
    }
    // Stops the server before static objects are destroyed at exit; shared() returns null from
    // here on.
    void TearDown() override { sharedCluster().reset(); }
};

// The initializer runs before main(), so the environment is in place when the tests start.
// googletest takes ownership of the pointer.
const bool kRegistered = [] {
    if (testsPostgres()) {
        ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);
    }
    return true;
}();

} // namespace

bool testsPostgres()
{
    const char *store = std::getenv("KOUTOU_TEST_STORE");
    return store && std::string(store) == "postgresql";
}

PostgresCluster *PostgresCluster::shared()
{
    return sharedCluster().get();
}

std::filesystem::path PostgresCluster::binaries()
{
    std::error_code ignored;
    // The first folder that holds initdb wins, so the newest listed version is preferred; the PATH
    // is tried last, and an empty path means nothing was found.
    for (const char *dir : {"/usr/lib/postgresql/17/bin", "/usr/lib/postgresql/16/bin",
                            "/usr/lib/postgresql/15/bin", "/usr/local/pgsql/bin"}) {
        if (std::filesystem::exists(std::filesystem::path(dir) / "initdb", ignored)) {
            return dir;
        }
    }
    if (std::system("command -v initdb > /dev/null 2>&1 && command -v pg_ctl > /dev/null 2>&1") ==
        0) {
        return "."; // on the PATH
    }
    return {};
}

int PostgresCluster::runAsOwner(const std::string &command) const
{
    // The inner sh also performs the redirections in the command, so the log files are created by
    // the cluster's owner and not by root.
    const std::string full =
        geteuid() == 0 ? "runuser -u " + std::string(kClusterUser) + " -- sh -c " + quoted(command)
                       : command;
    return std::system(full.c_str());
}

PostgresCluster::PostgresCluster()
    : m_dir(std::filesystem::temp_directory_path() / ("koutou-pg-" + secure_random::hex(8))),
      m_bin(binaries())
{
    std::filesystem::create_directories(m_dir);
    if (geteuid() == 0) {
        const passwd *owner = getpwnam(kClusterUser);
        // initdb runs as this user and creates the data folder inside m_dir, so the user must own
        // m_dir.
        if (!owner || chown(m_dir.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
            throw std::runtime_error("cannot give the cluster's folder to " +
                                     std::string(kClusterUser));
        }
    }
    const auto program = [this](const char *name) {
        return m_bin == "." ? std::string(name) : (m_bin / name).string();
    };
    const std::string data = (m_dir / "data").string();
    // "-A trust" is what lets uri() connect as koutou without a password. If this or the start
    // fails, the constructor throws and the destructor does not run, so the log named in the
    // message stays on disk.
    if (runAsOwner(program("initdb") + " -D " + quoted(data) +
                   " -A trust -U koutou -E UTF8 --no-locale --no-sync > " +
                   quoted((m_dir / "initdb.log").string()) + " 2>&1") != 0) {
        throw std::runtime_error("initdb failed (see " + (m_dir / "initdb.log").string() + ")");
    }
    // Another process can take the port between its choice and the server's start, so each of the
    // up to five attempts picks a new one.
    for (int attempt = 0; attempt < 5 && !m_started; ++attempt) {
        m_port = freeLoopbackPort();
        // fsync stays on: the durability of acknowledged writes is tested.
        const std::string options = "-p " + std::to_string(m_port) + " -k " +
                                    quoted(m_dir.string()) +
                                    " -c listen_addresses=127.0.0.1 -c max_connections=200";
        // "-w" makes pg_ctl wait, up to 120 seconds, until the server accepts connections, so the
        // cluster is usable once the constructor returns. "-k" keeps the Unix socket in m_dir,
        // where the owner can write.
        m_started = runAsOwner(program("pg_ctl") + " -D " + quoted(data) + " -l " +
                               quoted((m_dir / "server.log").string()) + " -w -t 120 -o " +
                               quoted(options) + " start > /dev/null") == 0;
    }
    if (!m_started) {
        throw std::runtime_error("the PostgreSQL test cluster did not start (see " +
                                 (m_dir / "server.log").string() + ")");
    }
}

PostgresCluster::~PostgresCluster()
{
    if (m_started) {
        const std::string pgCtl = m_bin == "." ? "pg_ctl" : (m_bin / "pg_ctl").string();
        // An immediate stop skips the final checkpoint, which is not needed as the data is deleted
        // next.
        runAsOwner(pgCtl + " -D " + quoted((m_dir / "data").string()) +
                   " -m immediate -w stop > /dev/null 2>&1");
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string PostgresCluster::uri(const std::string &database) const
{
    return "postgresql://koutou@127.0.0.1:" + std::to_string(m_port) + "/" + database;
}

void PostgresCluster::administer(const std::string &sql)
{
    PGconn *admin = PQconnectdb(uri("postgres").c_str());
    PGresult *result = PQexec(admin, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    // The message belongs to the result, so it is copied before PQclear(). If the connection
    // failed, PQexec() returns null, which libpq reports as a fatal error, so that case throws as
    // well.
    const std::string why = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(admin);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(sql + ": " + why);
    }
}

std::string PostgresCluster::databaseFor(const std::string &key)
{
    char name[32];
    // The same key gives the same name throughout one run. With a 64-bit size_t the name has 17
    // characters, k and 16 hex digits; the leading letter and the lower case make it valid
    // unquoted in CREATE DATABASE.
    std::snprintf(name, sizeof name, "k%016zx", std::hash<std::string>{}(key));
    PGconn *admin = PQconnectdb(uri("postgres").c_str());
    if (PQstatus(admin) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(admin);
        PQfinish(admin);
        throw std::runtime_error("the test cluster does not answer: " + why);
    }
    const std::string exists =
        "SELECT 1 FROM pg_database WHERE datname = '" + std::string(name) + "'";
    PGresult *found = PQexec(admin, exists.c_str());
    const bool present = PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) == 1;
    PQclear(found);
    // CREATE DATABASE has no IF NOT EXISTS, hence the lookup. A later call with the same key
    // reaches the same database with its data still there, as a test that reopens its store needs.
    if (!present) {
        PGresult *created = PQexec(admin, ("CREATE DATABASE " + std::string(name)).c_str());
        const bool ok = PQresultStatus(created) == PGRES_COMMAND_OK;
        const std::string why = PQresultErrorMessage(created);
        PQclear(created);
        if (!ok) {
            PQfinish(admin);
            throw std::runtime_error("cannot create a test database: " + why);
        }
    }
    PQfinish(admin);
    return uri(name);
}

} // namespace koutou::test
