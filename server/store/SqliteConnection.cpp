/*
 * Implements the SqlStatement interface on top of SQLiteCpp and hands such statements out through
 * prepare. Parameters are counted from 1 and columns from 0, as in SQLite, so indexes pass through
 * unchanged.
 */
#include "SqliteConnection.h"

#include <SQLiteCpp/Statement.h>

namespace koutou {
namespace {

class SqliteStatement final : public SqlStatement
{
public:
    SqliteStatement(SQLite::Database &db, const std::string &sql) : m_statement(db, sql) {}

    bool executeStep() override { return m_statement.executeStep(); }
    int exec() override { return m_statement.exec(); }
    // tryReset returns the error code of the last step where SQLiteCpp's reset would throw it
    // again; Prepared's destructor runs this after failed steps too.
    void reset() override { m_statement.tryReset(); }
    void clearBindings() override { m_statement.clearBindings(); }

    int getColumnCount() const override { return m_statement.getColumnCount(); }
    bool columnIsNull(int index) const override { return m_statement.isColumnNull(index); }
    std::string columnText(int index) const override
    {
        return m_statement.getColumn(index).getString();
    }
    std::int64_t columnInt64(int index) const override
    {
        return m_statement.getColumn(index).getInt64();
    }
    double columnDouble(int index) const override
    {
        return m_statement.getColumn(index).getDouble();
    }
    std::vector<std::uint8_t> columnBlob(int index) const override
    {
        const SQLite::Column column = m_statement.getColumn(index);
        const auto *bytes = static_cast<const std::uint8_t *>(column.getBlob());
        // For NULL or a zero-length blob SQLite gives a null pointer and a size of 0, which makes
        // an empty range and so an empty vector.
        return std::vector<std::uint8_t>(bytes, bytes + column.getBytes());
    }

protected:
    void bindInt64(int index, std::int64_t value) override { m_statement.bind(index, value); }
    void bindDouble(int index, double value) override { m_statement.bind(index, value); }
    void bindText(int index, const std::string &value) override { m_statement.bind(index, value); }
    void bindBlob(int index, const void *bytes, int size) override
    {
        m_statement.bind(index, bytes, size);
    }
    void bindNull(int index) override { m_statement.bind(index); }

private:
    // Mutable: SQLiteCpp reads columns through non-const calls.
    mutable SQLite::Statement m_statement;
};

} // namespace

// m_db belongs to this class and is destroyed before the base class with its statement map, so
// without the call below the cached statements would outlive their database.
SqliteConnection::~SqliteConnection()
{
    // The statements are finalised before the file closes.
    forgetStatements();
}

std::unique_ptr<SqlStatement> SqliteConnection::prepare(const std::string &sql)
{
    return std::make_unique<SqliteStatement>(*m_db, sql);
}

} // namespace koutou
