#pragma once

#include "platform/db/detail/column.h"

#include <atomic>
#include <vector>

namespace db::detail {

// The rows of one result, column by column. One thread appends rows and publishes them;
// any number of threads read the rows below readyRows() meanwhile: nothing they can reach
// moves or changes once published. Each column's storage and type are fixed by the first
// publish.
class RowStore
{
public:
    RowStore() = default;
    // The copy's rows are all ready.
    RowStore(const RowStore& other);
    RowStore& operator=(const RowStore&) = delete;

    void addColumn(Column column) { m_columns.push_back(std::move(column)); }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    Column& column(int index) { return m_columns[index]; }
    const Column& column(int index) const { return m_columns[index]; }
    int columnIndex(const QString& name) const;
    // Rows appended; the appending thread's, or anyone's once appending has ended.
    int rowCount() const { return m_columns.empty() ? 0 : m_columns.front().size(); }

    // Called by the appending thread: every row appended so far becomes readable by others.
    void publish();
    // Rows published, from any thread.
    int readyRows() const { return m_ready.load(std::memory_order_acquire); }

private:
    std::vector<Column> m_columns;
    std::atomic<int> m_ready{0};
};

} // namespace db::detail
