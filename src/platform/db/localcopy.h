#pragma once

#include "platform/db/dataset.h"

#include <QVariant>

namespace db {

// An editable copy of another data set's rows; edits stay in the copy and are never
// written to the database.
class LocalCopy : public DataSet
{
    Q_OBJECT

public:
    explicit LocalCopy(QObject* parent = nullptr);

    // Copies every row and column of source (which must be open); starts at the first row.
    void copyFrom(const DataSet& source);
    // Changes one value of the copy.
    void setValue(int row, int column, const QVariant& value);
    // Changes one value of the current row.
    void setValue(int column, const QVariant& value);
};

} // namespace db
