#include "framework/LayoutDataSource.h"

#include "platform/db/dataset.h"
#include "platform/db/error.h"

#include <algorithm>

LayoutDataSource::LayoutDataSource(const db::DataSet& dataSet)
    : m_dataSet(dataSet)
{}

int LayoutDataSource::rowCount() const
{
    // A closed data set would otherwise print as an empty result.
    if (!m_dataSet.isActive())
        throw db::Error(m_dataSet.objectName() + QStringLiteral(": cannot print a closed data set"));
    return m_dataSet.recordCount();
}

int LayoutDataSource::waitForRows(int count)
{
    m_dataSet.waitForRows(count);
    return rowCount();
}

bool LayoutDataSource::isComplete() const
{
    return !m_dataSet.isFetching();
}

void LayoutDataSource::seek(int row)
{
    m_row = std::clamp(row, 0, rowCount());
}

int LayoutDataSource::fieldIndex(const QString& name) const
{
    // The columns are known with the first row, or with the end of an empty result.
    if (m_dataSet.isActive() && m_dataSet.fieldCount() == 0)
        m_dataSet.waitForRows(1);
    return m_dataSet.fieldIndex(name);
}

QVariant LayoutDataSource::value(int field) const
{
    return m_dataSet.value(m_row, field);
}

bool LayoutDataSource::sameValue(int field, int row)
{
    return m_dataSet.sameValue(m_row, row, field);
}

report::DataSource::FieldKind LayoutDataSource::fieldKind(int field) const
{
    // A column still filling may yet take a value of another type.
    if (!isComplete())
        return FieldKind::Unknown;
    const db::Field column = m_dataSet.field(field);
    if (!column.holdsOnlyItsType())
        return FieldKind::Unknown;
    if (db::isNumeric(column.dataType()))
        return FieldKind::Number;
    return column.dataType() == db::DataType::DateTime ? FieldKind::DateTime : FieldKind::Unknown;
}
