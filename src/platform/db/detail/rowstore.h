#pragma once

#include "platform/db/detail/column.h"

#include <atomic>
#include <vector>

namespace db::detail {

// The rows of one result, column by column. One thread may append while others read the
// rows published so far.
class RowStore
{
public:
    RowStore() = default;
    RowStore(const RowStore& other)
        : m_columns(other.m_columns)
        , m_ready(other.m_ready.load(std::memory_order_acquire))
    {}
    RowStore& operator=(const RowStore&) = delete;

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
    // Makes the rows appended so far readable by other threads; on the appending thread.
    void publish() { m_ready.store(rowCount(), std::memory_order_release); }
    // Rows published, from any thread.
    int readyRows() const { return m_ready.load(std::memory_order_acquire); }

private:
    std::vector<Column> m_columns;
    std::atomic<int> m_ready{0};
};

} // namespace db::detail
