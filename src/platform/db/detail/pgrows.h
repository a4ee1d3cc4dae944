#pragma once

#include "platform/db/detail/rowstore.h"

#include <memory>
#include <vector>

struct pg_result;

namespace db::detail {

// Reads the rows of a PostgreSQL result in text form into a store whose columns it types
// from the result's description: each value is parsed straight into its column.
class PgRows
{
public:
    // With decimals, a numeric column declared with a scale is typed Decimal.
    PgRows(const pg_result* description, bool decimals);

    // Appends every row of result, which has the description's columns.
    void read(const pg_result* result);
    // The rows read, every one published.
    std::unique_ptr<RowStore> take();

private:
    enum class Kind { Integer, Boolean, Real, DateTime, Text, Bytes };

    void add(Column column, Kind kind);

    std::unique_ptr<RowStore> m_rows;
    std::vector<Kind> m_kinds;
};

} // namespace db::detail
