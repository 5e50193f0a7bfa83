#pragma once

#include "SqlConnection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace koutou {

// The store every store class uses: SQLite (one file, one process) or
// PostgreSQL (shared by several instances). Work gets a connection of the
// store's pool for its duration.
//
// A read runs its statements on their own. A write is all or nothing, and
// returns only once it is durable. A write that reads a row before it
// changes it marks the read "/*FOR UPDATE*/": writes of that row made at
// once from several threads or instances then apply one after the other.
class Database
{
public:
    virtual ~Database() = default;

    template<class Work> auto read(Work &&work) { return run(work, &Database::runRead); }
    template<class Work> auto write(Work &&work) { return run(work, &Database::runWrite); }
    // A write that no other instance makes at the same time (the seed's
    // import), however many start together.
    template<class Work> auto writeAlone(Work &&work)
    {
        return run(work, &Database::runWriteAlone);
    }

    virtual SqlConnection::Backend backend() const = 0;
    // Whether a statement reaches the store now (for the balancer's check).
    virtual bool reachable() = 0;
    // Where the store is, without a password, for the log.
    virtual std::string describe() const = 0;

protected:
    using Work = std::function<void(SqlConnection &)>;
    virtual void runRead(const Work &work) = 0;
    virtual void runWrite(const Work &work) = 0;
    virtual void runWriteAlone(const Work &work) { runWrite(work); }

private:
    template<class Fn> auto run(Fn &work, void (Database::*runner)(const Work &))
    {
        using Result = decltype(work(std::declval<SqlConnection &>()));
        if constexpr (std::is_void_v<Result>) {
            (this->*runner)([&](SqlConnection &db) { work(db); });
        } else {
            std::optional<Result> result;
            (this->*runner)([&](SqlConnection &db) { result.emplace(work(db)); });
            return std::move(*result);
        }
    }
};

// Opens the store that `location` names: "sqlite:PATH" or a PostgreSQL
// connection URI ("postgresql://…" or "postgres://…"); creates or upgrades
// its tables. Throws when it cannot.
std::unique_ptr<Database> openDatabase(const std::string &location, int poolSize = 8);

} // namespace koutou
