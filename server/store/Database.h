#pragma once

#include <SQLiteCpp/Database.h>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace koutou {

// The one SQLite file of the server, in WAL mode, shared by the worker
// threads through a small pool of connections. Readers run in parallel;
// writers are serialised in-process and each write is one transaction
// (BEGIN IMMEDIATE ... COMMIT, rolled back when the work throws).
//
// synchronous=FULL: every acknowledged write has reached the disk before
// the reply leaves, so neither a crash of the process nor a power loss
// loses it. Commits cost one fsync of the WAL each.
class Database
{
public:
    explicit Database(const std::filesystem::path &file, int poolSize = 8);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    template<class Work> auto read(Work &&work)
    {
        Lease lease(*this);
        return work(*lease.connection);
    }

    template<class Work> auto write(Work &&work)
    {
        std::lock_guard writer(m_writeTurns);
        Lease lease(*this);
        Transaction transaction(*lease.connection);
        if constexpr (std::is_void_v<decltype(work(*lease.connection))>) {
            work(*lease.connection);
            transaction.commit();
        } else {
            auto result = work(*lease.connection);
            transaction.commit();
            return result;
        }
    }

    int schemaVersion();

private:
    struct Lease
    {
        explicit Lease(Database &database);
        ~Lease();
        Database &owner;
        std::unique_ptr<SQLite::Database> connection;
    };

    class Transaction
    {
    public:
        explicit Transaction(SQLite::Database &connection);
        ~Transaction();
        void commit();

    private:
        SQLite::Database &m_connection;
        bool m_open = true;
    };

    // A mutex that lets waiters in the order they came, so that no writer
    // starves while many queue for their commit.
    class FifoMutex
    {
    public:
        void lock();
        void unlock();

    private:
        std::mutex m_mutex;
        std::condition_variable m_turnChanged;
        std::uint64_t m_nextTicket = 0;
        std::uint64_t m_serving = 0;
    };

    std::unique_ptr<SQLite::Database> openConnection() const;

    std::filesystem::path m_file;
    std::mutex m_poolMutex;
    std::condition_variable m_poolChanged;
    std::vector<std::unique_ptr<SQLite::Database>> m_idle;
    FifoMutex m_writeTurns;
};

} // namespace koutou
