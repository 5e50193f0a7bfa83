/*
 * Runs a KoutouServer on its own thread inside the test process and talks to it over HTTP through
 * one client. The constructor fills the configuration, lets the caller change it, binds, and only
 * then starts the thread and the client; the destructor stops the server before it joins. The
 * clock and the code delivery are lambdas pointing back into this object, so the server and the
 * test share the time and the map of codes. The store follows from the data folder, so servers
 * given the same folder see the same data.
 */
#include "TestServer.h"

#include "Database.h"
#include "SecureRandom.h"
#include "TestPostgres.h"

#include <gtest/gtest.h>

namespace koutou::test {

TempDir::TempDir()
    : m_path(std::filesystem::temp_directory_path() /
             ("koutou-server-test-" + secure_random::hex(8)))
{
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test process.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

TestServer::TestServer(KoutouServer::EngineFactory engines, const std::filesystem::path &dataDir,
                       const std::filesystem::path &seedDir,
                       const std::function<void(ServerConfig &)> &adjust)
{
    if (dataDir.empty()) {
        m_ownDir = std::make_unique<TempDir>();
        m_dataDir = m_ownDir->path();
    } else {
        m_dataDir = dataDir;
    }
    ServerConfig config;
    config.dataDir = m_dataDir;
    config.store = storeFor(m_dataDir);
    config.seedDir = seedDir;
    config.port = 0;
    config.threads = 40;
    // Server threads read this while the test moves the time on, which is why m_now is atomic.
    config.clock = [this] { return m_now.load(); };
    config.codeDelivery = [this](const std::string &phone, int code) {
        std::lock_guard lock(m_codesMutex);
        m_codes[phone] = code;
    };
    // Runs after the defaults above, so a test can override each of them.
    if (adjust) {
        adjust(config);
    }
    if (!engines) {
        engines = [](const EngineContext &) { return Engines{}; };
    }
    m_server = std::make_unique<KoutouServer>(config, engines);
    // Binding has to come before the thread and the client: port 0 leaves the choice to the
    // system, and the client needs the port that was chosen.
    if (!m_server->bind()) {
        throw std::runtime_error("the test server cannot listen");
    }
    m_thread = std::thread([this] { m_server->run(); });
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
    m_client->set_read_timeout(60);
    m_client->set_tcp_nodelay(true);
}

TestServer::~TestServer()
{
    // Without the stop first, run() would not return and the join would wait forever.
    m_server->stop();
    m_thread.join();
}

std::string TestServer::storeFor(const std::filesystem::path &dataDir)
{
    if (!testsPostgres()) {
        return {};
    }
    PostgresCluster *cluster = PostgresCluster::shared();
    if (!cluster) {
        throw std::runtime_error("the PostgreSQL test cluster is not running");
    }
    // The absolute, normalised path is the key, so "a/../b" and "b" lead to the same database.
    return cluster->databaseFor(std::filesystem::absolute(dataDir).lexically_normal().string());
}

std::string TestServer::storeSnapshot() const
{
    return database().read([](SqlConnection &db) {
        const bool postgres = db.backend() == SqlConnection::Backend::PostgreSQL;
        std::vector<std::string> tables;
        {
            Prepared query(db, postgres ? "SELECT table_name FROM information_schema.tables "
                                          "WHERE table_schema = 'public' ORDER BY table_name"
                                        : "SELECT name FROM sqlite_master WHERE type = 'table' "
                                          "ORDER BY name");
            while (query->executeStep()) {
                tables.push_back(query->getColumn(0).getString());
            }
        }
        std::string all;
        for (const std::string &table : tables) {
            all += "#" + table + "\n";
            // A row as one text: every column of it, in the order of the rows.
            Prepared rows(db, postgres
                                  ? "SELECT CAST(t AS TEXT) FROM \"" + table + "\" t ORDER BY 1"
                                  : "SELECT * FROM \"" + table + "\" ORDER BY rowid");
            // A PostgreSQL row arrives as one text column, so the inner loop runs once for it; an
            // SQLite row gives one piece per column.
            while (rows->executeStep()) {
                for (int i = 0; i < rows->getColumnCount(); ++i) {
                    all += rows->getColumn(i).getString() + "|";
                }
                all += "\n";
            }
        }
        return all;
    });
}

nlohmann::json TestServer::post(const std::string &path, const nlohmann::json &body)
{
    auto result = postRaw(path, body.dump());
    if (!result) {
        ADD_FAILURE() << path << ": no answer";
        return nlohmann::json::object();
    }
    auto reply = nlohmann::json::parse(result->body, nullptr, false);
    // Parsing without exceptions gives a discarded value for broken JSON, which is no object
    // either, so both cases end here.
    if (!reply.is_object()) {
        ADD_FAILURE() << path << ": the reply is no JSON object: " << result->body.substr(0, 200);
        return nlohmann::json::object();
    }
    return reply;
}

httplib::Result TestServer::postRaw(const std::string &path, const std::string &body,
                                    const std::string &contentType)
{
    return m_client->Post(path.c_str(), body, contentType.c_str());
}

httplib::Result TestServer::get(const std::string &pathOrUrl)
{
    std::string path = pathOrUrl;
    const std::string prefix = "http://";
    if (path.rfind(prefix, 0) == 0) {
        path = path.substr(path.find('/', prefix.size()));
    }
    return m_client->Get(path.c_str());
}

int TestServer::lastCode(const std::string &phone)
{
    std::lock_guard lock(m_codesMutex);
    const auto it = m_codes.find(phone);
    return it == m_codes.end() ? -1 : it->second;
}

nlohmann::json TestServer::signIn(const std::string &phone)
{
    const auto requested =
        post("/logic/user/getVerifyCode", {{"qxId", "QXOO1"}, {"phoneNumber", phone}});
    EXPECT_EQ(requested.value("retCode", -1), 0) << requested.dump();
    return post("/logic/user/loginByPhone", {{"phoneNumber", phone}, {"code", lastCode(phone)}});
}

} // namespace koutou::test
