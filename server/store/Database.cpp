#include "Database.h"

#include "Log.h"
#include "Schema.h"

namespace koutou {

Database::Database(const std::filesystem::path &file, int poolSize) : m_file(file)
{
    auto first = openConnection();
    first->exec("PRAGMA journal_mode=WAL");
    migrateSchema(*first);
    m_idle.push_back(std::move(first));
    for (int i = 1; i < poolSize; ++i) {
        m_idle.push_back(openConnection());
    }
}

Database::~Database() = default;

std::unique_ptr<SQLite::Database> Database::openConnection() const
{
    auto connection = std::make_unique<SQLite::Database>(
        m_file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
    connection->setBusyTimeout(10000);
    connection->exec("PRAGMA synchronous=FULL");
    connection->exec("PRAGMA foreign_keys=ON");
    return connection;
}

int Database::schemaVersion()
{
    return read([](SQLite::Database &db) { return currentSchemaVersion(db); });
}

Database::Lease::Lease(Database &database) : owner(database)
{
    std::unique_lock lock(owner.m_poolMutex);
    owner.m_poolChanged.wait(lock, [this] { return !owner.m_idle.empty(); });
    connection = std::move(owner.m_idle.back());
    owner.m_idle.pop_back();
}

Database::Lease::~Lease()
{
    {
        std::lock_guard lock(owner.m_poolMutex);
        owner.m_idle.push_back(std::move(connection));
    }
    owner.m_poolChanged.notify_one();
}

void Database::FifoMutex::lock()
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    m_turnChanged.wait(lock, [this, ticket] { return m_serving == ticket; });
}

void Database::FifoMutex::unlock()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_serving;
    }
    m_turnChanged.notify_all();
}

Database::Transaction::Transaction(SQLite::Database &connection) : m_connection(connection)
{
    m_connection.exec("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction()
{
    if (!m_open) {
        return;
    }
    try {
        m_connection.exec("ROLLBACK");
    } catch (const std::exception &failure) {
        log::error("rollback failed: ", failure.what());
    }
}

void Database::Transaction::commit()
{
    m_connection.exec("COMMIT");
    m_open = false;
}

} // namespace koutou
