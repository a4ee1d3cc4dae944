#include "platform/db/detail/sqlitecancelcheck.h"

#include <sqlite3.h>

namespace db::detail {

namespace {

// Virtual machine steps between two looks at the token: a few microseconds of work, and a
// load of one atomic flag per look.
constexpr int kStepsBetweenLooks = 1000;

} // namespace

SqliteCancelCheck::SqliteCancelCheck(sqlite3* handle, exec::CancelToken cancel)
    : m_handle(handle)
    , m_cancel(std::move(cancel))
{
    sqlite3_progress_handler(m_handle, kStepsBetweenLooks, &SqliteCancelCheck::stops, this);
}

SqliteCancelCheck::~SqliteCancelCheck()
{
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

int SqliteCancelCheck::stops(void* check)
{
    return static_cast<SqliteCancelCheck*>(check)->m_cancel.cancelled() ? 1 : 0;
}

} // namespace db::detail
