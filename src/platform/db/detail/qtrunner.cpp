#include "platform/db/detail/qtrunner.h"

#include "platform/db/detail/sqlitecancelcheck.h"
#include "platform/db/detail/sqlitecolumn.h"
#include "platform/db/detail/sqlparams.h"
#include "platform/db/error.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <optional>

namespace db::detail {

namespace {

[[noreturn]] void fail(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    throw Error(text.trimmed());
}

// SQLite keeps dates as ISO texts; they are bound as the native runner binds them.
QVariant isoText(const Parameter& param)
{
    if (param.type() == ParamType::Date)
        return param.value().toDate().toString(Qt::ISODate);
    const QDateTime value = param.value().toDateTime();
    return value.toString(value.time().msec() == 0 ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                   : QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QVariant bindValue(const Parameter& param, bool datesAsText)
{
    const bool date = param.type() == ParamType::Date || param.type() == ParamType::DateTime;
    if (date && datesAsText && !param.isNull())
        return isoText(param);
    switch (param.type()) {
    case ParamType::Float:
        return param.isNull() ? QVariant(QMetaType::fromType<double>()) : param.value();
    case ParamType::Integer:
        return param.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : param.value();
    case ParamType::Date:
        return param.isNull() ? QVariant(QMetaType::fromType<QDate>()) : param.value();
    case ParamType::DateTime:
        return param.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : param.value();
    case ParamType::Text:
    case ParamType::Unknown:
        break;
    }
    return param.isNull() ? QVariant(QMetaType::fromType<QString>()) : param.value();
}

// Qt names libpq's handles by their structures ("pg_conn*", "pg_result*").
template <typename T>
T* nativeHandle(const QVariant& handle, const char* typeName)
{
    if (!handle.isValid() || qstrcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<T* const*>(handle.constData());
}

Column fieldColumn(const QSqlField& field, bool decimals)
{
    switch (field.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
        return Column(field.name(), DataType::SmallInt);
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Column(field.name(), DataType::Integer);
    case QMetaType::Double:
    case QMetaType::Float:
        // Drivers give a fixed-point column's scale as the field's precision.
        if (decimals && field.precision() > 0) {
            Column column(field.name(), DataType::Decimal);
            column.setScale(field.precision());
            return column;
        }
        return Column(field.name(), DataType::Float);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Column(field.name(), DataType::DateTime);
    case QMetaType::QString:
        return Column(field.name(), DataType::Text);
    case QMetaType::QByteArray:
        return Column(field.name(), DataType::Blob);
    default:
        return Column(field.name(), DataType::Other, false);
    }
}

// PostgreSQL's type of a small integer; Qt's driver reads it as a plain int.
constexpr Oid kSmallIntOid = 21;

// Qt's SQLite driver types a column by a few words of its declaration only (a date
// column would be text); the declaration itself types it as the native runner does.
// Qt's PostgreSQL driver gives a small integer as int, so its type is asked of the result.
Column makeColumn(const QSqlQuery& query, const QSqlRecord& record, int index, bool decimals)
{
    const QVariant handle = query.result()->handle();
    if (auto* statement = nativeHandle<sqlite3_stmt>(handle, "sqlite3_stmt*"))
        return sqliteColumn(statement, index, decimals);
    if (auto* result = nativeHandle<PGresult>(handle, "pg_result*");
        result && PQftype(result, index) == kSmallIntOid)
        return Column(record.field(index).name(), DataType::SmallInt);
    return fieldColumn(record.field(index), decimals);
}

} // namespace

// Publishes the native handles of the runner's connection for the length of a run; SQLite's
// statements also poll the run's cancel token.
class QtRunner::Interruptible
{
public:
    Interruptible(QtRunner& runner, const exec::CancelToken& token)
        : m_runner(runner)
    {
        const QVariant handle = QSqlDatabase::database(runner.m_qtConnection, false).driver()->handle();
        sqlite3* sqlite = nativeHandle<sqlite3>(handle, "sqlite3*");
        PGconn* server = nativeHandle<PGconn>(handle, "pg_conn*");
        PGcancel* cancel = server != nullptr ? PQgetCancel(server) : nullptr;
        std::lock_guard lock(runner.m_interruptMutex);
        runner.m_sqlite = sqlite;
        runner.m_cancel = cancel;
        if (sqlite != nullptr)
            m_check.emplace(sqlite, token);
    }
    ~Interruptible()
    {
        std::lock_guard lock(m_runner.m_interruptMutex);
        if (m_runner.m_cancel != nullptr)
            PQfreeCancel(m_runner.m_cancel);
        m_runner.m_cancel = nullptr;
        m_runner.m_sqlite = nullptr;
    }
    Interruptible(const Interruptible&) = delete;
    Interruptible& operator=(const Interruptible&) = delete;

private:
    QtRunner& m_runner;
    std::optional<SqliteCancelCheck> m_check;
};

Outcome QtRunner::run(const QString& text, const std::vector<Parameter>& params, bool keepRows, bool decimals,
                      const exec::CancelToken& cancel)
{
    const Interruptible interruptible(*this, cancel);
    Outcome outcome;
    for (const QString& statement : splitStatements(text)) {
        Outcome one = runOne(statement, params, keepRows, decimals);
        outcome.rowsAffected = one.rowsAffected;
        if (one.rows)
            outcome.rows = std::move(one.rows);
    }
    return outcome;
}

Outcome QtRunner::runOne(const QString& statement, const std::vector<Parameter>& params, bool keepRows,
                         bool decimals)
{
    const std::vector<ParamMark> marks = findParamMarks(statement);
    const QSqlDatabase database = QSqlDatabase::database(m_qtConnection, false);
    const bool datesAsText = database.driverName() == QLatin1String("QSQLITE");
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // A server prepares only queries and changes of rows; a statement without parameters
    // (a table's definition, a setting) is sent as it is.
    if (marks.empty()) {
        if (!query.exec(statement))
            fail(query.lastError());
    } else {
        if (!query.prepare(toPositional(statement, marks)))
            fail(query.lastError());
        for (const ParamMark& mark : marks)
            query.addBindValue(bindValue(boundParam(params, mark.name), datesAsText));
        if (!query.exec())
            fail(query.lastError());
    }
    Outcome outcome;
    if (!query.isSelect()) {
        outcome.rowsAffected = query.numRowsAffected();
        return outcome;
    }
    if (!keepRows)
        return outcome;
    const QSqlRecord record = query.record();
    outcome.rows = std::make_unique<RowStore>();
    for (int index = 0; index < record.count(); ++index)
        outcome.rows->addColumn(makeColumn(query, record, index, decimals));
    while (query.next()) {
        for (int index = 0; index < record.count(); ++index)
            outcome.rows->column(index).appendValue(query.value(index));
    }
    if (query.lastError().isValid())
        fail(query.lastError());
    outcome.rows->publish();
    return outcome;
}

bool QtRunner::isAlive() const
{
    const QSqlDatabase database = QSqlDatabase::database(m_qtConnection, false);
    if (!database.isOpen())
        return false;
    if (PGconn* connection = nativeHandle<PGconn>(database.driver()->handle(), "pg_conn*"))
        return PQstatus(connection) == CONNECTION_OK;
    return true;
}

void QtRunner::interrupt()
{
    std::lock_guard lock(m_interruptMutex);
    if (m_sqlite != nullptr)
        sqlite3_interrupt(m_sqlite);
    if (m_cancel != nullptr) {
        // The server answers the request on a connection of its own; a failure to reach it
        // leaves the statement to end by itself, which the caller's own check then stops.
        char reason[256];
        PQcancel(m_cancel, reason, sizeof reason);
    }
}

const Parameter& boundParam(const std::vector<Parameter>& params, const QString& name)
{
    for (const Parameter& param : params) {
        if (param.name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!param.isBound())
            throw Error(QStringLiteral("No value for parameter '%1'").arg(param.name()));
        return param;
    }
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

} // namespace db::detail
