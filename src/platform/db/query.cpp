/*
 * Runs parameterised SQL over a connection found by name and gives the rows to the underlying data
 * set. Editing the text closes the query and rebuilds its parameters. open() and execute() share
 * one blocking path through run(), while openInBackground() hands a job with its own copies of
 * text and parameters to a BackgroundFetch. A background fetch marks the connection's link as
 * fetching, and linkToRun() refuses that link until close() or fetchEnded() clears the mark.
 */
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/detail/backgroundfetch.h"
#include "platform/db/detail/link.h"
#include "platform/db/detail/runner.h"
#include "platform/db/detail/sqlparams.h"
#include "platform/db/error.h"
#include "platform/db/faultinjector.h"
#include "platform/db/session.h"
#include "platform/exec/cancelled.h"

namespace db {

Query::Query(QObject* parent)
    : DataSet(parent)
{}

Query::~Query()
{
    // During destruction this call resolves to Query::close(), so the link's mark is cleared while
    // m_fetchLink still exists; the base destructor could no longer reach it.
    close();
}

void Query::close()
{
    // The base class stops the fetch first; clearing the mark earlier would admit another
    // statement while the fetch still uses the link.
    DataSet::close();
    if (m_fetchLink) {
        m_fetchLink->fetching = false;
        m_fetchLink.reset();
    }
}

void Query::fetchEnded()
{
    // Moving the pointer out empties m_fetchLink, so a later close() cannot clear the mark of a
    // fetch that another query has since started on the same link.
    const std::shared_ptr<detail::Link> link = std::move(m_fetchLink);
    if (!link)
        return;
    link->fetching = false;
    Connection* target = Session::defaultSession().findConnection(m_databaseName);
    if (target != nullptr && link->runner && !link->runner->isAlive())
        target->dropLostLink();
}

void Query::setDatabaseName(const QString& name)
{
    // Closed under the old name, because fetchEnded() finds the connection of a running fetch
    // through m_databaseName.
    close();
    m_databaseName = name;
}

void Query::setSql(const QStringList& lines)
{
    m_lines = lines;
    sqlChanged();
}

void Query::setSql(const QString& text)
{
    setSql(QStringList{text});
}

void Query::addSql(const QString& line)
{
    m_lines.append(line);
    sqlChanged();
}

void Query::insertSql(int index, const QString& line)
{
    m_lines.insert(index, line);
    sqlChanged();
}

void Query::removeSql(int index)
{
    m_lines.removeAt(index);
    sqlChanged();
}

void Query::clearSql()
{
    m_lines.clear();
    sqlChanged();
}

QString Query::text() const
{
    return m_lines.join(QLatin1Char('\n'));
}

void Query::sqlChanged()
{
    close();
    std::vector<Parameter> params;
    // Going from :a and :b to :b and :c, b is copied with its value, a is dropped and c starts
    // unbound. The new list is built apart because findParam() still searches the old one.
    for (const QString& name : detail::paramNames(detail::findParamMarks(text()))) {
        const Parameter* old = findParam(name);
        params.push_back(old != nullptr ? *old : Parameter(name));
    }
    // References and pointers obtained from param() or findParam() end here; fetch them again
    // after each change of the text.
    m_params.swap(params);
}

Parameter& Query::param(int index)
{
    if (index < 0 || index >= paramCount())
        throw Error(named(QStringLiteral("parameter index %1 out of range").arg(index)));
    return m_params[static_cast<std::size_t>(index)];
}

Parameter& Query::param(const QString& name)
{
    Parameter* found = findParam(name);
    if (found == nullptr)
        throw Error(named(QStringLiteral("parameter '%1' not found").arg(name)));
    return *found;
}

Parameter* Query::findParam(const QString& name)
{
    for (Parameter& param : m_params) {
        if (param.name().compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

void Query::assignParams(const std::vector<Parameter>& values)
{
    for (const Parameter& value : values) {
        Parameter* target = findParam(value.name());
        if (target == nullptr)
            continue;
        // Starting from a fresh parameter drops the old type and value, so an unbound source
        // leaves the target unbound. The target keeps its own spelling of the name.
        const QString name = target->name();
        *target = Parameter(name);
        if (value.isBound()) {
            if (value.isNull())
                target->setNull();
            else
                target->setValue(value.value());
        }
    }
}

Connection& Query::connection() const
{
    Connection* connection = Session::defaultSession().findConnection(m_databaseName);
    if (connection == nullptr)
        throw Error(named(QStringLiteral("unknown database '%1'").arg(m_databaseName)));
    return *connection;
}

Dialect Query::dialect() const
{
    return connection().dialect();
}

void Query::open(const exec::CancelToken& cancel)
{
    run(true, cancel);
}

void Query::execute(const exec::CancelToken& cancel)
{
    run(false, cancel);
}

std::shared_ptr<detail::Link> Query::linkToRun(Connection& target)
{
    std::shared_ptr<detail::Link> link = target.activeLink();
    // Checked before the fault injector is asked, so a refused statement is neither recorded nor
    // counted there.
    if (link->fetching) {
        throw Error(named(QStringLiteral("the connection '%1' is still fetching the rows of another query")
                              .arg(target.name())));
    }
    if (FaultInjector* faults = FaultInjector::current()) {
        if (const std::optional<FaultInjector::Fault> fault = faults->before(target.name(), text())) {
            if (fault->dropsConnection)
                target.releaseLink();
            target.fail(fault->message);
        }
    }
    return link;
}

bool Query::enablesDecimals(const Connection& target) const
{
    // Surrounding blanks and letter case do not matter: " true " enables decimals, while "1" or an
    // empty value does not.
    return target.parameter(QStringLiteral("ENABLE BCD"))
               .trimmed()
               .compare(QLatin1String("TRUE"), Qt::CaseInsensitive)
           == 0;
}

void Query::run(bool keepRows, const exec::CancelToken& cancel)
{
    // Must precede linkToRun(): a background fetch of this same query would otherwise leave the
    // link marked, and the query would refuse itself.
    close();
    cancel.throwIfCancelled();
    Connection& target = connection();
    const std::shared_ptr<detail::Link> link = linkToRun(target);
    const bool decimals = enablesDecimals(target);
    detail::Outcome outcome;
    try {
        detail::Runner& runner = *link->runner;
        // Unregistered when the try block ends, so a later cancel cannot interrupt a statement
        // that someone else then runs on this runner.
        const exec::CancelCallback interrupting = cancel.whenCancelled([&runner] { runner.interrupt(); });
        outcome = runner.run(text(), m_params, keepRows, decimals, cancel);
    } catch (const Error& error) {
        // An interrupted statement can also surface as an Error, so the token is asked first: a
        // requested stop leaves as Cancelled and is not treated as a failure of the connection.
        if (cancel.cancelled())
            throw exec::Cancelled();
        if (!link->runner->isAlive())
            target.dropLostLink();
        target.fail(error.message());
    }
    // A cancel that came as the statement ended: the caller asked to stop all the same.
    cancel.throwIfCancelled();
    m_rowsAffected = outcome.rowsAffected;
    if (!keepRows)
        return;
    if (!outcome.rows)
        throw Error(named(QStringLiteral("the statement returns no rows")));
    setStore(std::move(outcome.rows));
}

void Query::openInBackground(const exec::CancelToken& cancel)
{
    close();
    cancel.throwIfCancelled();
    Connection& target = connection();
    // A runner tied to its thread takes the blocking path, so all rows are there on return and no
    // link is marked.
    if (!target.activeLink()->runner->runsOnAnyThread()) {
        run(true, cancel);
        return;
    }
    const std::shared_ptr<detail::Link> link = linkToRun(target);
    const Connection* owner = &target;
    // The job shares ownership of the link, but only points to the connection, which must
    // therefore outlive the fetch.
    auto work = [link, owner, text = text(), params = m_params, decimals = enablesDecimals(target),
                 cancel](detail::RowsReceiver& receiver, const exec::CancelToken& stop) {
        detail::Runner& runner = *link->runner;
        // Stopped by the user or by the data set's close, whichever comes first.
        exec::CancelToken stopped;
        const auto interrupt = [&runner, &stopped] {
            // Set before the interrupt, so that the Error it provokes already finds the flag up
            // and becomes Cancelled below.
            stopped.cancel();
            runner.interrupt();
        };
        const exec::CancelCallback byUser = cancel.whenCancelled(interrupt);
        const exec::CancelCallback byClose = stop.whenCancelled(interrupt);
        try {
            // whenCancelled() calls back at once on a token already cancelled, so a stop that came
            // before this point skips the statement altogether.
            if (!stopped.cancelled())
                runner.runInto(text, params, decimals, stopped, receiver);
        } catch (const Error& error) {
            if (stopped.cancelled())
                throw exec::Cancelled();
            // The connection's parameters stay as they are while it is open.
            throw Error(owner->masked(error.message()));
        }
        if (stopped.cancelled())
            throw exec::Cancelled();
    };
    // The link is marked only after the fetch has been handed over; an exception here leaves it
    // free for other statements.
    setFetch(std::make_unique<detail::BackgroundFetch>(std::move(work)));
    link->fetching = true;
    m_fetchLink = link;
}

} // namespace db
