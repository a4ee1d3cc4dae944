/*
 * Keeps the rows as one flat list of values behind a mutex that every copy of the source shares,
 * while each copy has its own current row. Adding rows, completing and failing change that shared
 * state and then wake the threads blocked in waitForRows().
 */
#include "memorydatasource.h"

#include <stdexcept>

namespace report {

MemoryDataSource::MemoryDataSource(const QStringList& fields)
    : m_fields(fields)
    , m_rows(std::make_shared<Rows>())
{}

void MemoryDataSource::addRow(const QVariantList& values)
{
    if (values.size() != m_fields.size())
        throw std::invalid_argument("Linha com número de valores diferente do número de campos");
    {
        const std::lock_guard<std::mutex> lock(m_rows->mutex);
        m_rows->values.insert(m_rows->values.end(), values.begin(), values.end());
        // Counted under the same lock as the values, so a counted row is always whole; without
        // fields nothing is counted.
        if (!m_fields.isEmpty())
            ++m_rows->count;
    }
    m_rows->arrived.notify_all();
}

void MemoryDataSource::setComplete(bool complete)
{
    {
        const std::lock_guard<std::mutex> lock(m_rows->mutex);
        m_rows->complete = complete;
    }
    m_rows->arrived.notify_all();
}

void MemoryDataSource::fail(std::exception_ptr error)
{
    {
        const std::lock_guard<std::mutex> lock(m_rows->mutex);
        m_rows->error = std::move(error);
    }
    m_rows->arrived.notify_all();
}

int MemoryDataSource::rowCount() const
{
    const std::lock_guard<std::mutex> lock(m_rows->mutex);
    return m_rows->count;
}

int MemoryDataSource::waitForRows(int count)
{
    std::unique_lock<std::mutex> lock(m_rows->mutex);
    m_rows->arrived.wait(lock, [&] { return m_rows->count >= count || m_rows->complete || m_rows->error; });
    // Rows that arrived before the failure are still served; the error is thrown only when more
    // are asked for.
    if (m_rows->count < count && m_rows->error)
        std::rethrow_exception(m_rows->error);
    return m_rows->count;
}

bool MemoryDataSource::isComplete() const
{
    const std::lock_guard<std::mutex> lock(m_rows->mutex);
    return m_rows->complete;
}

void MemoryDataSource::seek(int row)
{
    // The row count itself is allowed as a position past the last row, where value() returns a
    // null QVariant.
    m_row = qBound(0, row, rowCount());
}

int MemoryDataSource::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant MemoryDataSource::value(int field) const
{
    const std::lock_guard<std::mutex> lock(m_rows->mutex);
    if (field < 0 || field >= m_fields.size() || m_row >= m_rows->count)
        return {};
    // With 3 fields, field 1 of row 2 is at 2 * 3 + 1 = 7.
    return m_rows->values[size_t(m_row) * size_t(m_fields.size()) + size_t(field)];
}

} // namespace report
