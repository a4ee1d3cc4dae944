/*
 * Serves runners that don't stream: the whole text runs first, then its kept rows go over as one
 * store.
 */
#include "platform/db/detail/runner.h"

namespace db::detail {

void Runner::runInto(const QString& text, const std::vector<Parameter>& params, bool decimals,
                     const exec::CancelToken& cancel, RowsReceiver& receiver)
{
    Outcome outcome = run(text, params, true, decimals, cancel);
    if (!outcome.rows)
        return;
    // Ready before the receiver takes ownership.
    outcome.rows->publish();
    receiver.begin(std::move(outcome.rows));
    receiver.published();
}

} // namespace db::detail
