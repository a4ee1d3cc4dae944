#pragma once

#include "platform/db/detail/rowstore.h"

#include <memory>
#include <vector>

struct pg_result;

namespace db::detail {

class RowsReceiver;

// Reads the rows of a PostgreSQL result in text form into a store whose columns it types
// from the result's description: each value is parsed straight into its column. With a
// receiver, which then owns the store from the start, rows are published and told to it a
// batch at a time.
class PgRows
{
public:
    // With decimals, a numeric column declared with a scale is typed Decimal.
    PgRows(const pg_result* description, bool decimals, RowsReceiver* receiver = nullptr);

    // Appends every row of result, which has the description's columns.
    void read(const pg_result* result);
    // Publishes the rows read; the store, unless a receiver took it.
    std::unique_ptr<RowStore> take();

private:
    enum class Kind { Integer, Boolean, Real, DateTime, Text, Bytes };

    void add(Column column, Kind kind);
    void publish();

    std::unique_ptr<RowStore> m_owned;
    RowStore* m_rows;
    RowsReceiver* m_receiver;
    std::vector<Kind> m_kinds;
    int m_unpublished = 0;
};

} // namespace db::detail
