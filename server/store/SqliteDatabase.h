#pragma once

#include "Database.h"
#include "SqliteConnection.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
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
class SqliteDatabase final : public Database
{
public:
    explicit SqliteDatabase(const std::filesystem::path &file, int poolSize = 8);
    ~SqliteDatabase() override;

    SqlConnection::Backend backend() const override { return SqlConnection::Backend::SQLite; }
    bool reachable() override;
    std::string describe() const override { return "sqlite:" + m_file.string(); }

protected:
    void runRead(const Work &work) override;
    void runWrite(const Work &work) override;

private:
    struct Lease
    {
        explicit Lease(SqliteDatabase &database);
        ~Lease();
        SqliteDatabase &owner;
        std::unique_ptr<SqliteConnection> connection;
    };

    // One write waiting for its transaction.
    struct PendingWrite
    {
        const Work *work = nullptr;
        std::exception_ptr failure;
        bool done = false;
    };

    void commitGroup(const std::vector<PendingWrite *> &group);
    std::unique_ptr<SqliteConnection> openConnection() const;

    std::filesystem::path m_file;
    std::mutex m_poolMutex;
    std::condition_variable m_poolChanged;
    std::vector<std::unique_ptr<SqliteConnection>> m_idle;
    std::mutex m_writeMutex;
    std::condition_variable m_writesDone;
    std::deque<PendingWrite *> m_pendingWrites; // in the order they came
    bool m_committing = false;
};

} // namespace koutou
