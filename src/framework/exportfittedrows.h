#pragma once

namespace db {
class DataSet;
}

namespace xlsx {
class Worksheet;
}

namespace framework {

// Writes the first `columns` fields of a data set into a worksheet as a spreadsheet user would
// type them: the display names in row 0, record k in row k; a value that reads as a number
// (process locale) becomes a number, one that reads wholly as a date in the session's short
// date format a date, anything else text. Column widths grow to fit: a title longer than the
// width gets its length + 3, a value its length + 10. The data set is left past its last row.
void exportFittedRows(db::DataSet& rows, xlsx::Worksheet& sheet, int columns);

} // namespace framework
