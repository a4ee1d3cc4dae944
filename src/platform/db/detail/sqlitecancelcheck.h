#pragma once

#include "platform/exec/canceltoken.h"

struct sqlite3;

namespace db::detail {

// Makes the statements of a SQLite handle poll a cancel token while they step, for as long as
// it lives. sqlite3_interrupt reaches only a statement already stepping: a cancel that comes
// between the caller's check and the first step would find nothing to stop, and the polling
// stops that statement too.
class SqliteCancelCheck
{
public:
    SqliteCancelCheck(sqlite3* handle, exec::CancelToken cancel);
    ~SqliteCancelCheck();
    SqliteCancelCheck(const SqliteCancelCheck&) = delete;
    SqliteCancelCheck& operator=(const SqliteCancelCheck&) = delete;

private:
    static int stops(void* check);

    sqlite3* m_handle;
    exec::CancelToken m_cancel;
};

} // namespace db::detail
