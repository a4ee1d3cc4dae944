#pragma once

#include "platform/db/detail/column.h"

#include <vector>

namespace db::detail {

// The rows of one result, column by column.
class RowStore
{
public:
    void addColumn(Column column) { m_columns.push_back(std::move(column)); }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    Column& column(int index) { return m_columns[index]; }
    const Column& column(int index) const { return m_columns[index]; }
    int columnIndex(const QString& name) const;
    // Readies every column for reads from several threads at once.
    void shareReads()
    {
        for (Column& column : m_columns)
            column.shareReads();
    }
    int rowCount() const { return m_columns.empty() ? 0 : m_columns.front().size(); }

private:
    std::vector<Column> m_columns;
};

} // namespace db::detail
