#include "platform/db/detail/runner.h"

namespace db::detail {

void Runner::runInto(const QString& text, const std::vector<Parameter>& params, bool decimals,
                     RowsReceiver& receiver)
{
    Outcome outcome = run(text, params, true, decimals);
    if (!outcome.rows)
        return;
    outcome.rows->publish();
    receiver.begin(std::move(outcome.rows));
    receiver.published();
}

} // namespace db::detail
