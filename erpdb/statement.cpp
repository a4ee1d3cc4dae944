/*
 * Wraps a prepared SQLite statement: bind values, step through the rows, read columns, then reset
 * for another run. Result codes pass through check, which throws the connection's message, so the
 * binds can be chained without testing each one. The free function execute is for scripts of
 * several statements, whereas a Statement compiles one.
 */
#include "erpdb/statement.h"

namespace erpdb {

Statement::Statement(sqlite3* db, const std::string& sql)
    : m_db(db)
{
    // The null last argument drops whatever follows the first statement in sql. If this throws,
    // the destructor does not run, but SQLite leaves no statement behind after a failed prepare.
    check(sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr));
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement& Statement::bind(int index, long long value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, const std::string& text)
{
    // Parameter indexes start at 1. SQLite copies the text, so the caller's string may go away
    // before step.
    check(sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindBlob(int index, const void* data, int size)
{
    // A null data pointer binds NULL, whatever the size.
    check(sqlite3_bind_blob(m_stmt, index, data, size, SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    // Row and done are not SQLITE_OK, so both must be sorted out before check, which would throw
    // on them.
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        check(rc);
    return false;
}

void Statement::run()
{
    while (step()) {}
    reset();
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // Unbound parameters read as NULL, so after run or reset the next use must bind its values
    // again.
    sqlite3_clear_bindings(m_stmt);
}

long long Statement::integer(int column) const
{
    // Columns count from 0, unlike parameters. NULL reads as 0; isNull tells the two apart.
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::text(int column) const
{
    const auto* data = sqlite3_column_text(m_stmt, column);
    return data ? std::string(reinterpret_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column))
                : std::string();
}

bool Statement::isNull(int column) const
{
    // Ask this before text or integer on the same column, as SQLite leaves the type undefined
    // after a conversion.
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(m_db));
}

void execute(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite's allocator and is freed below, so the text is copied
        // first.
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

} // namespace erpdb
