/*
 * Forwards column reads to the statement behind them and lends out cached statements. A Prepared
 * marks its cache entry busy for its lifetime, which keeps a nested use of the same SQL from
 * disturbing the outer one's row and bindings.
 */
#include "SqlConnection.h"

#include "Log.h"

namespace koutou {

std::string SqlColumn::getString() const
{
    return m_statement.columnText(m_index);
}

int SqlColumn::getInt() const
{
    return static_cast<int>(m_statement.columnInt64(m_index));
}

std::int64_t SqlColumn::getInt64() const
{
    return m_statement.columnInt64(m_index);
}

double SqlColumn::getDouble() const
{
    return m_statement.columnDouble(m_index);
}

std::vector<std::uint8_t> SqlColumn::getBlob() const
{
    return m_statement.columnBlob(m_index);
}

bool SqlColumn::isNull() const
{
    return m_statement.columnIsNull(m_index);
}

Prepared::Prepared(SqlConnection &db, const std::string &sql)
{
    // References into an unordered_map survive rehashing, so m_busy stays valid while other SQL is
    // added; forgetStatements would invalidate it.
    SqlConnection::CachedStatement &entry = db.m_statements[sql];
    if (!entry.busy) {
        if (!entry.statement) {
            entry.statement = db.prepare(sql);
        }
        // Set only after prepare succeeded: if that throws, the entry stays free for another try.
        entry.busy = true;
        m_busy = &entry.busy;
        m_statement = entry.statement.get();
        return;
    }
    m_own = db.prepare(sql);
    m_statement = m_own.get();
}

Prepared::~Prepared()
{
    if (!m_busy) {
        return;
    }
    try {
        // The result of the last step was seen (or thrown) already.
        m_statement->reset();
        m_statement->clearBindings();
    } catch (const std::exception &failure) {
        log::error("statement not reset: ", failure.what());
    }
    *m_busy = false;
}

} // namespace koutou
