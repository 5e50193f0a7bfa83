#include "PgConnection.h"

#include "PostgresDialect.h"

#include <cstdlib>
#include <libpq-fe.h>
#include <vector>

namespace koutou {
namespace {

struct ResultDeleter
{
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class PgStatement final : public SqlStatement
{
public:
    PgStatement(PgConnection &connection, std::string name, int parameters)
        : m_connection(connection), m_name(std::move(name)), m_values(parameters),
          m_formats(parameters, 0), m_null(parameters, true)
    {
    }

    bool executeStep() override
    {
        if (!m_result) {
            run();
            m_row = -1;
        }
        ++m_row;
        return m_row < PQntuples(m_result.get());
    }

    int exec() override
    {
        run();
        const char *changed = PQcmdTuples(m_result.get());
        return changed && *changed ? std::atoi(changed) : 0;
    }

    void reset() override
    {
        m_result.reset();
        m_row = -1;
    }

    void clearBindings() override
    {
        for (std::size_t i = 0; i < m_values.size(); ++i) {
            m_null[i] = true;
            m_formats[i] = 0;
            m_values[i].clear();
        }
    }

    int getColumnCount() const override { return m_result ? PQnfields(m_result.get()) : 0; }
    bool columnIsNull(int index) const override
    {
        return PQgetisnull(m_result.get(), m_row, index) != 0;
    }
    std::string columnText(int index) const override
    {
        return std::string(PQgetvalue(m_result.get(), m_row, index),
                           PQgetlength(m_result.get(), m_row, index));
    }
    std::int64_t columnInt64(int index) const override
    {
        return std::strtoll(PQgetvalue(m_result.get(), m_row, index), nullptr, 10);
    }
    double columnDouble(int index) const override
    {
        return std::strtod(PQgetvalue(m_result.get(), m_row, index), nullptr);
    }
    std::vector<std::uint8_t> columnBlob(int index) const override
    {
        if (columnIsNull(index)) {
            return {};
        }
        std::size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(
            reinterpret_cast<const unsigned char *>(PQgetvalue(m_result.get(), m_row, index)),
            &size);
        if (!bytes) {
            throw StoreError(StoreError::Kind::Statement, "a stored byte column is unreadable");
        }
        std::vector<std::uint8_t> result(bytes, bytes + size);
        PQfreemem(bytes);
        return result;
    }

protected:
    void bindInt64(int index, std::int64_t value) override { set(index, std::to_string(value), 0); }
    void bindDouble(int index, double value) override { set(index, std::to_string(value), 0); }
    void bindText(int index, const std::string &value) override { set(index, value, 0); }
    void bindBlob(int index, const void *bytes, int size) override
    {
        set(index, std::string(static_cast<const char *>(bytes), size), 1);
    }
    void bindNull(int index) override
    {
        slot(index);
        m_null[index - 1] = true;
    }

private:
    void slot(int index)
    {
        if (index < 1 || index > static_cast<int>(m_values.size())) {
            throw StoreError(StoreError::Kind::Statement,
                             "parameter " + std::to_string(index) + " out of range");
        }
    }

    void set(int index, std::string value, int format)
    {
        slot(index);
        m_values[index - 1] = std::move(value);
        m_formats[index - 1] = format;
        m_null[index - 1] = false;
    }

    void run()
    {
        std::vector<const char *> values(m_values.size());
        std::vector<int> lengths(m_values.size());
        for (std::size_t i = 0; i < m_values.size(); ++i) {
            values[i] = m_null[i] ? nullptr : m_values[i].data();
            lengths[i] = static_cast<int>(m_values[i].size());
        }
        PGresult *result =
            PQexecPrepared(m_connection.handle(), m_name.c_str(), static_cast<int>(values.size()),
                           values.data(), lengths.data(), m_formats.data(), 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            m_connection.fail(result, "statement failed");
        }
        m_result.reset(result);
    }

    PgConnection &m_connection;
    std::string m_name;
    std::vector<std::string> m_values;
    std::vector<int> m_formats;
    std::vector<bool> m_null;
    Result m_result;
    int m_row = -1;
};

} // namespace

PgConnection::PgConnection(std::string conninfo) : m_conninfo(std::move(conninfo))
{
    open();
}

PgConnection::~PgConnection()
{
    forgetStatements();
    if (m_conn) {
        PQfinish(m_conn);
    }
}

void PgConnection::open()
{
    if (m_conn) {
        PQfinish(m_conn);
    }
    m_conn = PQconnectdb(m_conninfo.c_str());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(m_conn);
        PQfinish(m_conn);
        m_conn = nullptr;
        throw StoreError(StoreError::Kind::Connection, "cannot connect to PostgreSQL: " + why);
    }
    // The server's notices ("already exists, skipping") are no news.
    PQsetNoticeProcessor(
        m_conn, [](void *, const char *) {}, nullptr);
    // Every acknowledged write is on the server's disk, whatever the
    // server's default; times and texts read the same on every instance.
    exec("SET synchronous_commit = on; SET client_encoding = 'UTF8'; SET TIME ZONE 'UTC'");
}

bool PgConnection::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

void PgConnection::reconnect()
{
    forgetStatements();
    m_statementCount = 0;
    open();
}

void PgConnection::fail(PGresult *result, const std::string &what)
{
    Result owned(result);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string code = state ? state : "";
    std::string message = result ? PQresultErrorMessage(result) : "";
    if (message.empty() && m_conn) {
        message = PQerrorMessage(m_conn);
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    StoreError::Kind kind = StoreError::Kind::Statement;
    if (!isOpen() || code.rfind("08", 0) == 0 || code == "57P01" || code == "57P02" ||
        code == "57P03") {
        kind = StoreError::Kind::Connection;
    } else if (code == "40001" || code == "40P01") {
        kind = StoreError::Kind::Serialization;
    }
    throw StoreError(kind, what + ": " + message + (code.empty() ? "" : " [" + code + "]"));
}

void PgConnection::exec(const std::string &sql)
{
    PGresult *result = PQexec(m_conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        fail(result, sql.substr(0, 40));
    }
    PQclear(result);
}

std::unique_ptr<SqlStatement> PgConnection::prepare(const std::string &sql)
{
    const std::string translated = postgres_dialect::translate(sql);
    const std::string name = "k" + std::to_string(++m_statementCount);
    PGresult *result = PQprepare(m_conn, name.c_str(), translated.c_str(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        fail(result, "cannot prepare \"" + translated.substr(0, 60) + "\"");
    }
    PQclear(result);
    PGresult *description = PQdescribePrepared(m_conn, name.c_str());
    if (PQresultStatus(description) != PGRES_COMMAND_OK) {
        fail(description, "cannot describe a statement");
    }
    const int parameters = PQnparams(description);
    PQclear(description);
    return std::make_unique<PgStatement>(*this, name, parameters);
}

} // namespace koutou
