#pragma once

namespace db {
class DataSet;
}

namespace xlsx {
class Worksheet;
}

namespace framework {

// Writes a data set into a worksheet: row 0 holds the fields' display names, record k row k.
// Float and integer fields become numbers, date-times dates (nulls 0); every other type its
// display text. The data set is left past its last row.
void exportRows(db::DataSet& rows, xlsx::Worksheet& sheet);

}  // namespace framework
