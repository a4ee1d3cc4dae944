#include "platform/db/detail/pgrunner.h"

#include "platform/db/detail/pgrows.h"
#include "platform/db/detail/sqlparams.h"
#include "platform/db/error.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>

#include <libpq-fe.h>
#include <poll.h>

#include <exception>
#include <optional>

namespace db::detail {

namespace {

// Owns one result.
struct ResultDeleter
{
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// How long a statement runs between two looks at its cancel token.
constexpr int kLookEveryMs = 100;

QString messageOf(const char* text)
{
    return QString::fromUtf8(text).trimmed();
}

// Hands out a sent statement's results, and takes what is left of them when left early, so the
// connection can take the next statement. Left by a failure of our own, it first asks the
// server to stop: the rows still to come would be read for nothing. A server that has sent
// everything is never asked, since a late cancel could stop the next statement.
class Pending
{
public:
    Pending(PGconn* connection, PGcancel* cancel, const exec::CancelToken& token)
        : m_connection(connection)
        , m_cancel(cancel)
        , m_token(token)
        , m_exceptions(std::uncaught_exceptions())
    {}
    ~Pending()
    {
        if (m_taken)
            return;
        if (std::uncaught_exceptions() > m_exceptions && m_cancel != nullptr) {
            char error[256];
            PQcancel(m_cancel, error, sizeof error);
        }
        while (PGresult* result = PQgetResult(m_connection)) {
            endCopy(PQresultStatus(result));
            PQclear(result);
        }
    }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    // The next result, nullptr once every one is taken. A server drops a cancel request that
    // comes before it has read the statement, so while the token is cancelled and the
    // statement still runs, the request goes again every slice.
    PGresult* next()
    {
        while (PQisBusy(m_connection) != 0) {
            if (!readable(kLookEveryMs)) {
                if (m_token.cancelled() && m_cancel != nullptr) {
                    char error[256];
                    PQcancel(m_cancel, error, sizeof error);
                }
                continue;
            }
            // A failure to read leaves its error result to PQgetResult.
            if (PQconsumeInput(m_connection) == 0)
                break;
        }
        PGresult* result = PQgetResult(m_connection);
        m_taken = result == nullptr;
        return result;
    }

    // A COPY is not ours to feed or read; ending it lets the statement finish.
    void endCopy(ExecStatusType status)
    {
        if (status == PGRES_COPY_IN) {
            PQputCopyEnd(m_connection, "COPY from the client is not supported");
        } else if (status == PGRES_COPY_OUT) {
            char* buffer = nullptr;
            while (PQgetCopyData(m_connection, &buffer, 0) > 0)
                PQfreemem(buffer);
        }
    }

private:
    // True when the connection has something to read (or has failed) within `ms`.
    bool readable(int ms) const
    {
        pollfd socket{PQsocket(m_connection), POLLIN, 0};
        return socket.fd < 0 || poll(&socket, 1, ms) != 0;
    }

    PGconn* m_connection;
    PGcancel* m_cancel;
    const exec::CancelToken& m_token;
    int m_exceptions;
    bool m_taken = false;
};

// A value as the server reads it from text; dates as the ISO texts it takes whatever its
// date style.
QByteArray textOf(const Parameter& param)
{
    const QVariant value = param.value();
    switch (param.type()) {
    case ParamType::Float:
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case ParamType::Integer:
        return QByteArray::number(value.toLongLong());
    case ParamType::Date:
        return value.toDate().toString(Qt::ISODate).toUtf8();
    case ParamType::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case ParamType::Text:
    case ParamType::Unknown:
        break;
    }
    return value.toString().toUtf8();
}

} // namespace

PgRunner::PgRunner(pg_conn* connection)
    : m_connection(connection)
    , m_cancel(PQgetCancel(connection))
{}

PgRunner::~PgRunner()
{
    PQfreeCancel(m_cancel);
}

Outcome PgRunner::run(const QString& text, const std::vector<Parameter>& params, bool keepRows, bool decimals,
                      const exec::CancelToken& cancel)
{
    Outcome outcome;
    for (const QString& statement : splitStatements(text))
        runOne(statement, params, keepRows, decimals, cancel, nullptr, outcome);
    return outcome;
}

void PgRunner::runInto(const QString& text, const std::vector<Parameter>& params, bool decimals,
                       const exec::CancelToken& cancel, RowsReceiver& receiver)
{
    Outcome outcome;
    for (const QString& statement : splitStatements(text))
        runOne(statement, params, true, decimals, cancel, &receiver, outcome);
}

bool PgRunner::isAlive() const
{
    return PQstatus(m_connection) == CONNECTION_OK;
}

void PgRunner::interrupt()
{
    if (m_cancel == nullptr)
        return;
    char error[256];
    PQcancel(m_cancel, error, sizeof error);
}

void PgRunner::send(const QString& statement, const std::vector<Parameter>& params)
{
    const std::vector<ParamMark> marks = findParamMarks(statement);
    int sent = 0;
    // A text without parameters goes as it is, so a block of several statements runs whole.
    if (marks.empty()) {
        sent = PQsendQuery(m_connection, statement.toUtf8().constData());
    } else {
        const QStringList names = paramNames(marks);
        std::vector<QByteArray> values;
        std::vector<const char*> pointers;
        values.reserve(static_cast<std::size_t>(names.size()));
        for (const QString& name : names) {
            const Parameter& param = boundParam(params, name);
            values.push_back(param.isNull() ? QByteArray() : textOf(param));
            pointers.push_back(param.isNull() ? nullptr : values.back().constData());
        }
        // No types given: the server types each parameter from where it stands, as it types a
        // quoted literal.
        sent = PQsendQueryParams(m_connection, toNumbered(statement, marks).toUtf8().constData(),
                                 static_cast<int>(pointers.size()), nullptr, pointers.data(), nullptr,
                                 nullptr, 0);
    }
    if (sent == 0)
        throw Error(messageOf(PQerrorMessage(m_connection)));
}

void PgRunner::runOne(const QString& statement, const std::vector<Parameter>& params, bool keepRows,
                      bool decimals, const exec::CancelToken& cancel, RowsReceiver* receiver,
                      Outcome& outcome)
{
    send(statement, params);
    // One row at a time: the client never holds a whole result twice.
    PQsetSingleRowMode(m_connection);
    Pending pending(m_connection, m_cancel, cancel);
    std::optional<PgRows> reader;
    QString failure;
    while (Result result{pending.next()}) {
        const ExecStatusType status = PQresultStatus(result.get());
        switch (status) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK:
            if (keepRows && failure.isEmpty()) {
                if (!reader)
                    reader.emplace(result.get(), decimals, receiver);
                reader->read(result.get());
            }
            // The end of a result: its rows are the statement's until a later one has rows.
            if (status == PGRES_TUPLES_OK) {
                if (reader)
                    outcome.rows = reader->take();
                reader.reset();
                outcome.rowsAffected = 0;
            }
            break;
        case PGRES_COMMAND_OK:
            outcome.rowsAffected = QByteArray(PQcmdTuples(result.get())).toInt();
            break;
        case PGRES_COPY_IN:
        case PGRES_COPY_OUT:
            pending.endCopy(status);
            break;
        case PGRES_EMPTY_QUERY:
            break;
        default:
            // The first failure is the one to report; later results only follow from it.
            if (failure.isEmpty())
                failure = messageOf(PQresultErrorMessage(result.get()));
            break;
        }
    }
    if (!failure.isEmpty())
        throw Error(failure);
}

} // namespace db::detail
