#pragma once

#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/parameter.h"
#include "platform/exec/canceltoken.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace db {

class Connection;

namespace detail {
struct Link;
}

// A statement bound to a connection by name. Its text is a list of lines, sent joined
// by line breaks; ":name" marks a parameter, one value standing at every occurrence.
// open() fetches the whole result into the data set.
class Query : public DataSet
{
    Q_OBJECT

public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    // Name of the connection to use, letter case ignored (e.g. "Data_Base").
    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);
    QString connectionName() const override { return m_databaseName; }

    QStringList sql() const { return m_lines; }
    // Each change closes the query and keeps the values of the parameters whose names
    // are still in the text.
    void setSql(const QStringList& lines);
    // The statement as a single line (which may hold line breaks of its own).
    void setSql(const QString& text);
    void addSql(const QString& line);
    void insertSql(int index, const QString& line);
    void removeSql(int index);
    void clearSql();
    // The lines joined by line breaks.
    QString text() const;

    int paramCount() const { return static_cast<int>(m_params.size()); }
    Parameter& param(int index);
    // Parameter by name, letter case ignored; throws db::Error when the text has none.
    Parameter& param(const QString& name);
    // nullptr when the text has no such parameter.
    Parameter* findParam(const QString& name);
    const std::vector<Parameter>& params() const { return m_params; }
    // Sets the values of the given parameters by name; names not in the text are ignored.
    void assignParams(const std::vector<Parameter>& values);

    // Dialect of the bound connection; throws db::Error when no such connection exists.
    Dialect dialect() const;

    // Runs the statement and keeps its rows; logs the connection on when it is closed.
    // Cancelling `cancel` from any thread interrupts the statement on the server or in
    // SQLite, and open() throws exec::Cancelled; the connection stays usable.
    void open(const exec::CancelToken& cancel = {});
    // Starts the statement as open() does and returns at once; its rows arrive on a thread of
    // their own (readyRows(), waitForRows(), isFetching()), and close() stops it. A failure
    // of the statement comes from waitForRows() or isFetching(); a failure to start it, from
    // here. Until the data set has seen the fetch end, other statements on the connection fail. Qt's drivers
    // serve only the thread that opened them: through them every row has arrived on return.
    void openInBackground(const exec::CancelToken& cancel = {});
    // Runs a statement whose rows are not wanted (DML, DDL, blocks); stops as open() does.
    void execute(const exec::CancelToken& cancel = {});
    // Rows changed by the last execute().
    int rowsAffected() const { return m_rowsAffected; }

    // Also stops a fetch in the background and frees its connection.
    void close() override;

protected:
    void fetchEnded() override;

private:
    void sqlChanged();
    Connection& connection() const;
    void run(bool keepRows, const exec::CancelToken& cancel);
    // The connection's link for a statement about to run: refuses one while a fetch runs on
    // it, and applies an injected fault.
    std::shared_ptr<detail::Link> linkToRun(Connection& target);
    bool enablesDecimals(const Connection& target) const;

    QString m_databaseName;
    QStringList m_lines;
    std::vector<Parameter> m_params;
    int m_rowsAffected = 0;
    // The link a fetch in the background runs on.
    std::shared_ptr<detail::Link> m_fetchLink;
};

} // namespace db
