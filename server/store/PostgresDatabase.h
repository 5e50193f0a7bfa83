#pragma once

#include "Database.h"
#include "PgConnection.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace koutou {

// The store in PostgreSQL, shared by every instance of the server. Each
// write is one transaction committed with synchronous_commit on: it is
// acknowledged only once it is on the database's disk. Writes run at READ
// COMMITTED: every statement is atomic, and a store that reads a row before
// it writes it locks the row (FOR UPDATE), so writes that race (from threads
// or instances) on one row apply one after the other; a write that loses a
// deadlock or serialization race runs again.
//
// A connection that fails is opened anew and the work tried once more; a
// second failure reaches the caller (an internal error for the request).
// A write whose COMMIT was sent when the connection went is not run again:
// whether it landed is unknown, and the caller hears it failed.
class PostgresDatabase final : public Database
{
public:
    // conninfo: a libpq connection URI or keyword list.
    PostgresDatabase(std::string conninfo, int poolSize);
    ~PostgresDatabase() override;

    SqlConnection::Backend backend() const override { return SqlConnection::Backend::PostgreSQL; }
    bool reachable() override;
    std::string describe() const override { return m_description; }

protected:
    void runRead(const Work &work) override;
    void runWrite(const Work &work) override;
    // Under an advisory lock: one such write at a time across instances.
    void runWriteAlone(const Work &work) override;

private:
    class Lease;
    enum class Mode
    {
        Read,
        Write,
        WriteAlone
    };
    void runWith(Mode mode, const Work &work);
    void runOnce(PgConnection &connection, Mode mode, const Work &work);

    std::string m_conninfo;
    std::string m_description;
    int m_poolSize;
    std::mutex m_poolMutex;
    std::condition_variable m_poolChanged;
    std::vector<std::unique_ptr<PgConnection>> m_idle;
    int m_open = 0; // connections made, idle or leased
};

// "postgresql://user:secret@host/db" -> "postgresql://user@host/db".
std::string withoutPassword(const std::string &uri);

} // namespace koutou
