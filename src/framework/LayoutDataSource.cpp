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

void LayoutDataSource::seek(int row)
{
    m_row = std::clamp(row, 0, rowCount());
}

int LayoutDataSource::fieldIndex(const QString& name) const
{
    return m_dataSet.fieldIndex(name);
}

QVariant LayoutDataSource::value(int field) const
{
    return m_dataSet.value(m_row, field);
}

report::DataSource::FieldKind LayoutDataSource::fieldKind(int field) const
{
    const db::Field column = m_dataSet.field(field);
    if (!column.holdsOnlyItsType())
        return FieldKind::Unknown;
    if (db::isNumeric(column.dataType()))
        return FieldKind::Number;
    return column.dataType() == db::DataType::DateTime ? FieldKind::DateTime : FieldKind::Unknown;
}
