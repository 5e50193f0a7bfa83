#include "SqliteDatabase.h"

#include "Log.h"
#include "Schema.h"

#include <sqlite3.h>

namespace koutou {
namespace {

// BEGIN IMMEDIATE … COMMIT on one connection; rolled back when left open.
class Transaction
{
public:
    explicit Transaction(SQLite::Database &connection) : m_connection(connection)
    {
        m_connection.exec("BEGIN IMMEDIATE");
    }

    ~Transaction()
    {
        // A failed COMMIT (a full disk) may have ended the transaction
        // itself; then there is nothing left to roll back.
        if (!m_open || sqlite3_get_autocommit(m_connection.getHandle()) != 0) {
            return;
        }
        try {
            m_connection.exec("ROLLBACK");
        } catch (const std::exception &failure) {
            log::error("rollback failed: ", failure.what());
        }
    }

    void commit()
    {
        m_connection.exec("COMMIT");
        m_open = false;
    }

private:
    SQLite::Database &m_connection;
    bool m_open = true;
};

} // namespace

namespace {

// SQLite's memory statistics take one lock around every allocation of every
// connection: under many parallel reads the threads queue there. The server
// never reads them. Set before SQLite starts; later it is refused, harmlessly.
void skipMemoryStatistics()
{
    static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)once;
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path &file, int poolSize) : m_file(file)
{
    skipMemoryStatistics();
    auto first = openConnection();
    first->exec("PRAGMA journal_mode=WAL");
    migrateSchema(first->native());
    m_idle.push_back(std::move(first));
    for (int i = 1; i < poolSize; ++i) {
        m_idle.push_back(openConnection());
    }
}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<SqliteConnection> SqliteDatabase::openConnection() const
{
    auto connection = std::make_unique<SQLite::Database>(
        m_file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
    connection->setBusyTimeout(10000);
    connection->exec("PRAGMA synchronous=FULL");
    connection->exec("PRAGMA foreign_keys=ON");
    return std::make_unique<SqliteConnection>(std::move(connection));
}

bool SqliteDatabase::reachable()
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

SqliteDatabase::Lease::Lease(SqliteDatabase &database) : owner(database)
{
    std::unique_lock lock(owner.m_poolMutex);
    owner.m_poolChanged.wait(lock, [this] { return !owner.m_idle.empty(); });
    connection = std::move(owner.m_idle.back());
    owner.m_idle.pop_back();
}

SqliteDatabase::Lease::~Lease()
{
    {
        std::lock_guard lock(owner.m_poolMutex);
        owner.m_idle.push_back(std::move(connection));
    }
    owner.m_poolChanged.notify_one();
}

void SqliteDatabase::runRead(const Work &work)
{
    Lease lease(*this);
    work(*lease.connection);
}

void SqliteDatabase::runWrite(const Work &work)
{
    PendingWrite mine;
    mine.work = &work;
    std::unique_lock lock(m_writeMutex);
    m_pendingWrites.push_back(&mine);
    while (!mine.done) {
        if (m_committing) {
            m_writesDone.wait(lock);
            continue;
        }
        // This thread commits what is queued now, its own write among it.
        m_committing = true;
        constexpr std::size_t kMaxGroup = 64;
        std::vector<PendingWrite *> group;
        while (!m_pendingWrites.empty() && group.size() < kMaxGroup) {
            group.push_back(m_pendingWrites.front());
            m_pendingWrites.pop_front();
        }
        lock.unlock();
        commitGroup(group);
        lock.lock();
        for (PendingWrite *write : group) {
            write->done = true;
        }
        m_committing = false;
        m_writesDone.notify_all();
    }
    lock.unlock();
    if (mine.failure) {
        std::rethrow_exception(mine.failure);
    }
}

void SqliteDatabase::commitGroup(const std::vector<PendingWrite *> &group)
{
    try {
        Lease lease(*this);
        SqliteConnection &connection = *lease.connection;
        SQLite::Database &db = connection.native();
        Transaction transaction(db);
        for (PendingWrite *write : group) {
            db.exec("SAVEPOINT one_write");
            try {
                (*write->work)(connection);
                db.exec("RELEASE one_write");
            } catch (...) {
                write->failure = std::current_exception();
                if (sqlite3_get_autocommit(db.getHandle()) != 0) {
                    // The failure (a full disk) ended the whole transaction:
                    // the group fails with it.
                    std::rethrow_exception(write->failure);
                }
                db.exec("ROLLBACK TO one_write");
                db.exec("RELEASE one_write");
            }
        }
        transaction.commit();
    } catch (...) {
        // Nothing of the group reached the file: every write of it fails.
        const std::exception_ptr failure = std::current_exception();
        for (PendingWrite *write : group) {
            if (!write->failure) {
                write->failure = failure;
            }
        }
    }
}

} // namespace koutou
