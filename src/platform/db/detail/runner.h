#pragma once

#include "platform/db/detail/rowstore.h"
#include "platform/db/detail/rowsreceiver.h"
#include "platform/db/parameter.h"
#include "platform/exec/canceltoken.h"

#include <QString>

#include <memory>
#include <vector>

namespace db::detail {

// What running a statement text gave: the rows of its last statement with result
// columns (when wanted) and the rows changed.
struct Outcome
{
    std::unique_ptr<RowStore> rows;
    int rowsAffected = 0;
};

// Runs statement texts on one open physical connection. A text may hold several
// statements separated by ";"; each runs in turn. Failures are thrown as db::Error
// carrying the database's own message whole. With decimals, columns declared with a
// scale are typed Decimal (the connection's "ENABLE BCD"); otherwise they are Float. Once
// `cancel` is cancelled, also before the statement has started, the statement fails soon with
// a db::Error.
class Runner
{
public:
    virtual ~Runner() = default;

    virtual Outcome run(const QString& text, const std::vector<Parameter>& params, bool keepRows,
                        bool decimals, const exec::CancelToken& cancel) = 0;
    // Runs as run() with keepRows, handing each result's rows to receiver as they arrive. The
    // base hands them over once the text has run.
    virtual void runInto(const QString& text, const std::vector<Parameter>& params, bool decimals,
                         const exec::CancelToken& cancel, RowsReceiver& receiver);
    // True when statements may run on another thread than the one that opened the connection.
    virtual bool runsOnAnyThread() const { return false; }
    // False once the connection under the runner is lost; it never comes back.
    virtual bool isAlive() const = 0;
    // Makes the statement running now fail soon with a db::Error; a no-op when none runs.
    // Safe from any thread while the runner lives.
    virtual void interrupt() = 0;
};

// The parameter named name (letter case ignored), which must have a value.
const Parameter& boundParam(const std::vector<Parameter>& params, const QString& name);

} // namespace db::detail
