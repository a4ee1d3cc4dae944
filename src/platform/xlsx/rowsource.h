#pragma once

namespace xlsx {

class RowWriter;

// Rows of a worksheet produced while the workbook is being written, so that a sheet of millions
// of cells never sits in memory. A save calls writeRows once; every save calls it again.
class RowSource
{
public:
    virtual ~RowSource() = default;

    // Writes the rows in order through `rows`; a failure thrown here ends the save.
    virtual void writeRows(RowWriter& rows) = 0;
};

} // namespace xlsx
