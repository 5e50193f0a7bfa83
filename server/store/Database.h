#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace koutou {

// The one SQLite file of the server, in WAL mode, shared by the worker
// threads through a small pool of connections. Readers run in parallel;
// writers are serialised in-process. Each write is all or nothing: its work
// runs inside a savepoint, rolled back when the work throws.
//
// Group commit: the writes that queue while one transaction commits go into
// the next transaction together (BEGIN IMMEDIATE, each work in its own
// savepoint, COMMIT), so many concurrent writers share one fsync instead of
// waiting for one each. A write returns only after the COMMIT that holds it.
//
// synchronous=FULL: every acknowledged write has reached the disk before
// the reply leaves, so neither a crash of the process nor a power loss
// loses it.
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
        using Result = decltype(work(std::declval<SQLite::Database &>()));
        if constexpr (std::is_void_v<Result>) {
            runWrite([&](SQLite::Database &db) { work(db); });
        } else {
            std::optional<Result> result;
            runWrite([&](SQLite::Database &db) { result.emplace(work(db)); });
            return std::move(*result);
        }
    }

    // The prepared statements of one connection, kept as long as it is open.
    struct StatementCache
    {
        struct Entry
        {
            std::unique_ptr<SQLite::Statement> statement;
            bool busy = false;
        };
        std::unordered_map<std::string, Entry> entries;
    };

private:
    struct Connection
    {
        std::unique_ptr<SQLite::Database> db;
        // Declared after db, so its statements are finalised before db closes.
        StatementCache statements;
    };

    struct Lease
    {
        explicit Lease(Database &database);
        ~Lease();
        Database &owner;
        std::unique_ptr<Connection> leased;
        SQLite::Database *connection;
        Connection *previous;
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

    // One write waiting for its transaction.
    struct PendingWrite
    {
        const std::function<void(SQLite::Database &)> *work = nullptr;
        std::exception_ptr failure;
        bool done = false;
    };

    void runWrite(const std::function<void(SQLite::Database &)> &work);
    void commitGroup(const std::vector<PendingWrite *> &group);

    std::unique_ptr<SQLite::Database> openConnection() const;

    friend class Prepared;
    // The connection the calling thread holds, if any.
    static thread_local Connection *t_current;

    std::filesystem::path m_file;
    std::mutex m_poolMutex;
    std::condition_variable m_poolChanged;
    std::vector<std::unique_ptr<Connection>> m_idle;
    std::mutex m_writeMutex;
    std::condition_variable m_writesDone;
    std::deque<PendingWrite *> m_pendingWrites; // in the order they came
    bool m_committing = false;
};

// A statement on a connection of the pool, prepared the first time its SQL
// is used on that connection and reused after: the handle resets it and
// clears its bindings when it goes. Outside a read or write of the pool, or
// while the same SQL is already in use on the connection, it prepares a
// statement of its own.
class Prepared
{
public:
    Prepared(SQLite::Database &db, const std::string &sql);
    ~Prepared();

    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;

    SQLite::Statement &operator*() { return *m_statement; }
    SQLite::Statement *operator->() { return m_statement; }

private:
    std::unique_ptr<SQLite::Statement> m_own;
    SQLite::Statement *m_statement = nullptr;
    bool *m_busy = nullptr;
};

} // namespace koutou
