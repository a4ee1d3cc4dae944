#pragma once

#include "platform/report/datasource.h"

namespace db {
class DataSet;
}

// The rows of an open data set as a report reads them; the data set's own current row
// is left alone. Rows still arriving in the background are read as they come, on threads
// other than the data set's own while it arrives: that thread settles the rows it looks at.
class LayoutDataSource : public report::DataSource
{
public:
    explicit LayoutDataSource(const db::DataSet& dataSet);

    // Throws db::Error when the data set is closed.
    int rowCount() const override;
    int waitForRows(int count) override;
    bool isComplete() const override;
    void seek(int row) override;
    int row() const override { return m_row; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    bool sameValue(int field, int row) override;
    FieldKind fieldKind(int field) const override;
    using report::DataSource::value;

private:
    const db::DataSet& m_dataSet;
    int m_row = 0;
};
