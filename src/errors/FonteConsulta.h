#pragma once

#include "platform/report/datasource.h"

namespace db {
class DataSet;
}

// The rows of an open data set as a report walks them; the data set's own current row is
// left alone, so a grid over the same set keeps its place while the report runs.
class TFonteConsulta : public report::DataSource
{
public:
    // dados: not owned; outlives this source.
    explicit TFonteConsulta(const db::DataSet& dados);

    int rowCount() const override;
    void seek(int row) override { m_linha = row; }
    int row() const override { return m_linha; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using report::DataSource::value;

private:
    const db::DataSet& m_dados;
    int m_linha = 0;
};
