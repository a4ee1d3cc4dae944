#pragma once

#include "platform/report/datasource.h"

namespace db {
class DataSet;
}

// The rows of an open data set as a report reads them; the data set's own current row
// is left alone.
class LayoutDataSource : public report::DataSource
{
public:
    explicit LayoutDataSource(const db::DataSet& dataSet);

    // Throws db::Error when the data set is closed.
    int rowCount() const override;
    void seek(int row) override;
    int row() const override { return m_row; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    FieldKind fieldKind(int field) const override;
    using report::DataSource::value;

private:
    const db::DataSet& m_dataSet;
    int m_row = 0;
};
