#pragma once

#include "SqlConnection.h"

#include <string>

struct pg_conn;
struct pg_result;

namespace koutou {

// A connection to PostgreSQL through libpq. Statements are prepared on the
// server once per connection; parameters go as text (bytes as binary) and
// results come back as text.
class PgConnection final : public SqlConnection
{
public:
    // Connects; throws StoreError (Connection) when it cannot.
    explicit PgConnection(std::string conninfo);
    ~PgConnection() override;

    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    Backend backend() const override { return Backend::PostgreSQL; }
    void exec(const std::string &sql) override;
    std::unique_ptr<SqlStatement> prepare(const std::string &sql) override;

    // Whether the connection is still up as far as libpq knows.
    bool isOpen() const;
    // A new session in place of a lost one; throws StoreError when the
    // server cannot be reached.
    void reconnect();

    pg_conn *handle() { return m_conn; }
    // Throws the StoreError for a failed result (and frees it).
    [[noreturn]] void fail(pg_result *result, const std::string &what);

private:
    void open();

    std::string m_conninfo;
    pg_conn *m_conn = nullptr;
    int m_statementCount = 0;
};

} // namespace koutou
