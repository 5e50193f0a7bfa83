#include "PostgresDatabase.h"

#include "Log.h"
#include "PostgresSchema.h"

#include <chrono>
#include <thread>

namespace koutou {

std::string withoutPassword(const std::string &uri)
{
    const std::size_t scheme = uri.find("://");
    if (scheme == std::string::npos) {
        return uri;
    }
    const std::size_t at = uri.find('@', scheme + 3);
    const std::size_t slash = uri.find('/', scheme + 3);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) {
        return uri;
    }
    const std::size_t colon = uri.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) {
        return uri;
    }
    return uri.substr(0, colon) + uri.substr(at);
}

// A connection of the pool for one piece of work; a lost one is replaced
// when it goes back.
class PostgresDatabase::Lease
{
public:
    explicit Lease(PostgresDatabase &owner) : m_owner(owner)
    {
        std::unique_lock lock(owner.m_poolMutex);
        owner.m_poolChanged.wait(
            lock, [&] { return !owner.m_idle.empty() || owner.m_open < owner.m_poolSize; });
        if (!owner.m_idle.empty()) {
            m_connection = std::move(owner.m_idle.back());
            owner.m_idle.pop_back();
            return;
        }
        ++owner.m_open;
        lock.unlock();
        try {
            m_connection = std::make_unique<PgConnection>(owner.m_conninfo);
        } catch (...) {
            lock.lock();
            --owner.m_open;
            owner.m_poolChanged.notify_one();
            throw;
        }
    }

    ~Lease()
    {
        std::lock_guard lock(m_owner.m_poolMutex);
        if (m_connection && m_connection->isOpen()) {
            m_owner.m_idle.push_back(std::move(m_connection));
        } else {
            --m_owner.m_open;
        }
        m_owner.m_poolChanged.notify_one();
    }

    PgConnection &connection() { return *m_connection; }

private:
    PostgresDatabase &m_owner;
    std::unique_ptr<PgConnection> m_connection;
};

PostgresDatabase::PostgresDatabase(std::string conninfo, int poolSize)
    : m_conninfo(std::move(conninfo)), m_description(withoutPassword(m_conninfo)),
      m_poolSize(std::max(1, poolSize))
{
    Lease first(*this);
    migratePostgresSchema(first.connection());
}

PostgresDatabase::~PostgresDatabase() = default;

bool PostgresDatabase::reachable()
{
    try {
        return read([](SqlConnection &db) {
            Prepared probe(db, "SELECT 1");
            return probe->executeStep();
        });
    } catch (const std::exception &failure) {
        log::warn("the database does not answer: ", failure.what());
        return false;
    }
}

void PostgresDatabase::runRead(const Work &work)
{
    runWith(Mode::Read, work);
}

void PostgresDatabase::runWrite(const Work &work)
{
    runWith(Mode::Write, work);
}

void PostgresDatabase::runWriteAlone(const Work &work)
{
    runWith(Mode::WriteAlone, work);
}

void PostgresDatabase::runOnce(PgConnection &connection, Mode mode, const Work &work)
{
    if (mode == Mode::Read) {
        work(connection);
        return;
    }
    // READ COMMITTED: each statement is atomic (the upserts too), and a
    // store that reads a row before it writes locks it (FOR UPDATE). Under
    // the advisory lock the work sees what the instance before committed.
    connection.exec("BEGIN");
    try {
        if (mode == Mode::WriteAlone) {
            connection.exec("SELECT pg_advisory_xact_lock(7236410002)");
        }
        work(connection);
    } catch (...) {
        if (connection.isOpen()) {
            try {
                connection.exec("ROLLBACK");
            } catch (const std::exception &failure) {
                log::error("rollback failed: ", failure.what());
            }
        }
        throw;
    }
    try {
        connection.exec("COMMIT");
    } catch (const StoreError &failure) {
        if (failure.kind() == StoreError::Kind::Connection) {
            throw StoreError(StoreError::Kind::Unknown,
                             std::string("the connection went during COMMIT: ") + failure.what());
        }
        throw;
    }
}

void PostgresDatabase::runWith(Mode mode, const Work &work)
{
    constexpr int kMaxRaces = 20;
    bool reconnected = false;
    for (int race = 0;; ++race) {
        try {
            Lease lease(*this);
            try {
                runOnce(lease.connection(), mode, work);
                return;
            } catch (const StoreError &failure) {
                if (failure.kind() != StoreError::Kind::Connection || reconnected) {
                    throw;
                }
                log::warn("database connection lost (", failure.what(), "), connecting again");
                reconnected = true;
                lease.connection().reconnect();
                runOnce(lease.connection(), mode, work);
                return;
            }
        } catch (const StoreError &failure) {
            if (failure.kind() == StoreError::Kind::Serialization && race + 1 < kMaxRaces) {
                // Another write won the race; wait a little, longer each time.
                std::this_thread::sleep_for(std::chrono::milliseconds(1 + race * 2));
                continue;
            }
            if (failure.kind() == StoreError::Kind::Connection && !reconnected) {
                // No connection could be made at all: one more try.
                log::warn("database not reachable (", failure.what(), "), trying again");
                reconnected = true;
                continue;
            }
            throw;
        }
    }
}

} // namespace koutou
