#pragma once

#include "datasource.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace report {

// Rows held in memory, for tests and small reports.
class MemoryDataSource : public DataSource
{
public:
    explicit MemoryDataSource(const QStringList& fields);

    // Throws std::invalid_argument when the row has another number of values than fields.
    void addRow(const QVariantList& values);

    int rowCount() const override;
    void seek(int row) override;
    int row() const override { return m_row; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using DataSource::value;

private:
    QStringList m_fields;
    std::vector<QVariant> m_values;
    int m_row = 0;
};

} // namespace report
