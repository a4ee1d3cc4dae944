#include "memorydatasource.h"

#include <stdexcept>

namespace report {

MemoryDataSource::MemoryDataSource(const QStringList& fields)
    : m_fields(fields)
{}

void MemoryDataSource::addRow(const QVariantList& values)
{
    if (values.size() != m_fields.size())
        throw std::invalid_argument("Linha com número de valores diferente do número de campos");
    m_values.insert(m_values.end(), values.begin(), values.end());
}

int MemoryDataSource::rowCount() const
{
    return m_fields.isEmpty() ? 0 : int(m_values.size() / size_t(m_fields.size()));
}

void MemoryDataSource::seek(int row)
{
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
    if (field < 0 || field >= m_fields.size() || m_row >= rowCount())
        return {};
    return m_values[size_t(m_row) * size_t(m_fields.size()) + size_t(field)];
}

} // namespace report
