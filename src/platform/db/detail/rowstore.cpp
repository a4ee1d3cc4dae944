/*
 * Finds columns by name, copies stores and makes appended rows visible to other threads through
 * one atomic count.
 */
#include "platform/db/detail/rowstore.h"

namespace db::detail {

RowStore::RowStore(const RowStore& other)
    : m_columns(other.m_columns)
{
    m_ready.store(rowCount(), std::memory_order_relaxed);
}

int RowStore::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (m_columns[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void RowStore::publish()
{
    for (Column& column : m_columns)
        column.fix();
    // Stored last, so a reader that sees the count also sees the rows.
    m_ready.store(rowCount(), std::memory_order_release);
}

} // namespace db::detail
