/*
 * Runs a text of one or more SQL statements on a SQLite handle, one after another. run and runInto
 * both go through runAll, which prepares the next statement, binds its parameters, steps it to the
 * end and follows the tail pointer to the one after. Rows are read into a RowStore, which ends up
 * in the Outcome or, when there is a receiver, with the receiver before the first row is read. A
 * SQLite failure leaves as an Error, and nothing here undoes the statements that ran before it.
 */
#include "platform/db/detail/sqliterunner.h"

#include "platform/db/detail/sqlitecancelcheck.h"
#include "platform/db/detail/sqlitecolumn.h"
#include "platform/db/detail/sqliterows.h"

#include "platform/db/error.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace db::detail {

namespace {

// Frees a prepared statement on every path out.
class Statement
{
public:
    // Finalizing a null statement does nothing, so a failed or empty prepare needs no check.
    ~Statement() { sqlite3_finalize(m_statement); }
    sqlite3_stmt** slot() { return &m_statement; }
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

[[noreturn]] void failOn(sqlite3* handle)
{
    // The message is copied into the Error before unwinding finalizes the statement, which could
    // change the handle's error state.
    throw Error(QString::fromUtf8(sqlite3_errmsg(handle)));
}

// Throws by itself on failure, so the text cases in bind leave rc at SQLITE_OK.
void bindText(sqlite3* handle, sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this returns and the
    // statement is stepped later.
    if (sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        failOn(handle);
}

void bind(sqlite3* handle, sqlite3_stmt* statement, const std::vector<Parameter>& params)
{
    // Asks the statement, not params, so each statement of a longer text binds just the names it
    // uses. Indexes start at 1, and a name used twice has one index.
    const int count = sqlite3_bind_parameter_count(statement);
    for (int index = 1; index <= count; ++index) {
        const char* marker = sqlite3_bind_parameter_name(statement, index);
        // The name is null for a plain "?", and "@x" or "$x" begin with another character.
        if (marker == nullptr || marker[0] != ':')
            throw Error(QStringLiteral("Only :name parameters are supported"));
        const Parameter& param = boundParam(params, QString::fromUtf8(marker + 1));
        int rc = SQLITE_OK;
        if (param.isNull()) {
            rc = sqlite3_bind_null(statement, index);
        } else {
            switch (param.type()) {
            case ParamType::Float:
                rc = sqlite3_bind_double(statement, index, param.value().toDouble());
                break;
            case ParamType::Integer:
                rc = sqlite3_bind_int64(statement, index, param.value().toLongLong());
                break;
            case ParamType::Date:
                bindText(handle, statement, index, param.value().toDate().toString(Qt::ISODate));
                break;
            case ParamType::DateTime: {
                const QDateTime value = param.value().toDateTime();
                // Milliseconds are written only when there are some: "12:30:00" stays as it is,
                // while a quarter second more gives "12:30:00.250".
                const QString pattern = value.time().msec() == 0 ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                                 : QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
                bindText(handle, statement, index, value.toString(pattern));
                break;
            }
            case ParamType::Text:
            case ParamType::Unknown:
                bindText(handle, statement, index, param.value().toString());
                break;
            }
        }
        if (rc != SQLITE_OK)
            failOn(handle);
    }
}

} // namespace

Outcome SqliteRunner::run(const QString& text, const std::vector<Parameter>& params, bool keepRows,
                          bool decimals, const exec::CancelToken& cancel)
{
    return runAll(text, params, keepRows, decimals, cancel, nullptr);
}

void SqliteRunner::runInto(const QString& text, const std::vector<Parameter>& params, bool decimals,
                           const exec::CancelToken& cancel, RowsReceiver& receiver)
{
    runAll(text, params, true, decimals, cancel, &receiver);
}

Outcome SqliteRunner::runAll(const QString& text, const std::vector<Parameter>& params, bool keepRows,
                             bool decimals, const exec::CancelToken& cancel, RowsReceiver* receiver)
{
    sqlite3* handle = m_handle;
    const SqliteCancelCheck check(handle, cancel);
    Outcome outcome;
    const QByteArray utf8 = text.toUtf8();
    const char* tail = utf8.constData();
    const char* end = tail + utf8.size();
    while (tail < end) {
        Statement statement;
        // tail is both the start of this statement and, after the call, the start of the next one,
        // which is what moves the loop on.
        if (sqlite3_prepare_v2(handle, tail, static_cast<int>(end - tail), statement.slot(), &tail)
            != SQLITE_OK)
            failOn(handle);
        // A stretch with only blanks or a comment gives no statement and no error; tail has
        // already moved past it.
        if (statement.get() == nullptr)
            continue;
        bind(handle, statement.get(), params);
        const int columns = sqlite3_column_count(statement.get());
        std::unique_ptr<RowStore> rows;
        std::unique_ptr<SqliteRows> reader;
        // With keepRows false a query is still stepped to its end, but its rows are dropped.
        if (keepRows && columns > 0) {
            rows = std::make_unique<RowStore>();
            for (int index = 0; index < columns; ++index)
                rows->addColumn(sqliteColumn(statement.get(), index, decimals));
            reader = std::make_unique<SqliteRows>(*rows, receiver);
            // The receiver owns the store from here; the reader keeps appending to it.
            if (receiver != nullptr)
                receiver->begin(std::move(rows));
        }
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            if (reader)
                reader->read(statement.get());
        }
        // Anything but SQLITE_DONE ends the whole text, including an interrupted step.
        if (rc != SQLITE_DONE)
            failOn(handle);
        if (reader)
            reader->finish();
        // Holds the count of the last statement only; one that returns columns counts as 0.
        outcome.rowsAffected = columns > 0 ? 0 : sqlite3_changes(handle);
        // rows is null here if the receiver took the store. Otherwise a later result set replaces
        // an earlier one in the outcome.
        if (rows) {
            rows->publish();
            outcome.rows = std::move(rows);
        }
    }
    return outcome;
}

// Meant for a call while runAll is busy on another thread: the running step then fails with
// SQLITE_INTERRUPT and runAll throws.
void SqliteRunner::interrupt()
{
    sqlite3_interrupt(m_handle);
}

} // namespace db::detail
