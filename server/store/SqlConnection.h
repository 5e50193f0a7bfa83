#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace koutou {

// A failure of the store itself (not of the request): the connection was
// lost, a statement was refused. Answered as an internal error.
class StoreError : public std::runtime_error
{
public:
    enum class Kind
    {
        Statement,     // the statement failed; the connection is fine
        Connection,    // the connection is gone; a new one may work
        Serialization, // a concurrent write won; the whole write may run again
        Unknown        // the connection went during COMMIT: the outcome is unknown
    };
    StoreError(Kind kind, const std::string &what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class SqlStatement;

// One column of the current row of a statement.
class SqlColumn
{
public:
    SqlColumn(const SqlStatement &statement, int index) : m_statement(statement), m_index(index) {}
    std::string getString() const;
    int getInt() const;
    std::int64_t getInt64() const;
    double getDouble() const;
    std::vector<std::uint8_t> getBlob() const;
    bool isNull() const;

private:
    const SqlStatement &m_statement;
    int m_index;
};

// A prepared statement of either store, with 1-based "?" parameters. SQL is
// written once, in SQLite's words; a backend that speaks otherwise
// translates it when it prepares it.
class SqlStatement
{
public:
    virtual ~SqlStatement() = default;

    template<class T>
    requires std::is_integral_v<T>
    void bind(int index, T value) { bindInt64(index, static_cast<std::int64_t>(value)); }
    void bind(int index, double value) { bindDouble(index, value); }
    void bind(int index, const std::string &value) { bindText(index, value); }
    void bind(int index, const char *value) { bindText(index, value); }
    void bind(int index, const void *bytes, int size) { bindBlob(index, bytes, size); }
    void bind(int index) { bindNull(index); } // NULL

    // Runs the statement, or steps to its next row: false when there is none.
    virtual bool executeStep() = 0;
    // Runs a statement that returns no rows: the rows it changed.
    virtual int exec() = 0;
    // Ready to run again with the bindings kept.
    virtual void reset() = 0;
    virtual void clearBindings() = 0;

    SqlColumn getColumn(int index) const { return SqlColumn(*this, index); }
    // The columns of the result (after a step).
    virtual int getColumnCount() const = 0;

    virtual bool columnIsNull(int index) const = 0;
    virtual std::string columnText(int index) const = 0;
    virtual std::int64_t columnInt64(int index) const = 0;
    virtual double columnDouble(int index) const = 0;
    virtual std::vector<std::uint8_t> columnBlob(int index) const = 0;

protected:
    virtual void bindInt64(int index, std::int64_t value) = 0;
    virtual void bindDouble(int index, double value) = 0;
    virtual void bindText(int index, const std::string &value) = 0;
    virtual void bindBlob(int index, const void *bytes, int size) = 0;
    virtual void bindNull(int index) = 0;
};

// One connection to the store, used by one thread at a time. Keeps the
// statements it prepared as long as it is open.
class SqlConnection
{
public:
    enum class Backend
    {
        SQLite,
        PostgreSQL
    };

    virtual ~SqlConnection() = default;
    virtual Backend backend() const = 0;
    // Runs statements that return nothing (no parameters).
    virtual void exec(const std::string &sql) = 0;
    virtual std::unique_ptr<SqlStatement> prepare(const std::string &sql) = 0;

private:
    friend class Prepared;
    struct CachedStatement
    {
        std::unique_ptr<SqlStatement> statement;
        bool busy = false;
    };
    std::unordered_map<std::string, CachedStatement> m_statements;

protected:
    // Drops the prepared statements (when the connection is opened anew).
    void forgetStatements() { m_statements.clear(); }
};

// A statement of the connection, prepared the first time its SQL is used on
// it and reused after: the handle resets it and clears its bindings when it
// goes. While the same SQL is already in use on the connection, it prepares
// one of its own.
class Prepared
{
public:
    Prepared(SqlConnection &db, const std::string &sql);
    ~Prepared();

    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;

    SqlStatement &operator*() { return *m_statement; }
    SqlStatement *operator->() { return m_statement; }

private:
    std::unique_ptr<SqlStatement> m_own;
    SqlStatement *m_statement = nullptr;
    bool *m_busy = nullptr;
};

} // namespace koutou
