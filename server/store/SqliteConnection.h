/*
 * Adapts one owned SQLiteCpp database to the SqlConnection interface.
 */
#pragma once

#include "SqlConnection.h"

#include <SQLiteCpp/Database.h>
#include <memory>

namespace koutou {

// A connection to the SQLite file.
class SqliteConnection final : public SqlConnection
{
public:
    explicit SqliteConnection(std::unique_ptr<SQLite::Database> db) : m_db(std::move(db)) {}
    ~SqliteConnection() override;

    Backend backend() const override { return Backend::SQLite; }
    void exec(const std::string &sql) override { m_db->exec(sql); }
    std::unique_ptr<SqlStatement> prepare(const std::string &sql) override;

    // SqliteDatabase uses this for schema migration, transactions and savepoints. The reference is
    // valid only as long as this connection lives.
    SQLite::Database &native() { return *m_db; }

private:
    std::unique_ptr<SQLite::Database> m_db;
};

} // namespace koutou
