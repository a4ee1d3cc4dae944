#pragma once

#include "platform/xlsx/rowsource.h"

#include <vector>

namespace db {
class DataSet;
}

namespace xlsx {
class Worksheet;
}

namespace framework {

// The records of a data set as worksheet rows, read while the workbook is saved: float and
// integer fields become numbers, date-times date-times (nulls 0); every other type its display
// text. Each save walks the data set from its first record and leaves it past its last one.
class ExportRowSource : public xlsx::RowSource
{
public:
    explicit ExportRowSource(db::DataSet& rows)
        : m_rows(rows)
    {}

    void writeRows(xlsx::RowWriter& rows) override;

private:
    db::DataSet& m_rows;
};

// Sets up a worksheet for a data set: row 0 holds the fields' display names, record k row k.
// The records are written when the workbook is saved, so the data set must stay open until then;
// clearing the sheet lets go of it.
void exportRows(db::DataSet& rows, xlsx::Worksheet& sheet);

} // namespace framework
