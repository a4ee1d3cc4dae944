#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class DataSet;

namespace detail {
class Column;
}

// Data type of a result column. SmallInt is a column declared as a small integer (SMALLINT),
// read like Integer. Decimal is a column declared with a scale (NUMERIC(p,s), DECIMAL(p,s),
// s > 0) on a connection whose "ENABLE BCD" is TRUE; it is held and read like Float and its
// text shows exactly s decimals.
enum class DataType { Float, Integer, DateTime, Text, Blob, Other, SmallInt, Decimal };

// Float, Integer, SmallInt or Decimal.
bool isNumeric(DataType type);

// A column of a data set, read at the data set's current row. Cheap to copy; valid
// while its data set stays open on the same result.
class Field
{
public:
    Field(const DataSet* dataSet, int index);

    int index() const { return m_index; }
    QString name() const;
    // Title for grids; the column name unless the data set was given another.
    QString displayName() const;
    DataType dataType() const;
    // Every value of the column that is not null is of dataType(): none was held apart as a
    // variant because the database gave it in another type.
    bool holdsOnlyItsType() const;

    bool isNull() const;
    // Null, qint64, double, QDateTime, QString or QByteArray.
    QVariant value() const;
    // The display text: null gives empty text; a date-time gives the session's short date
    // format; a decimal its fixed decimals, numbers in the process's locale.
    QString asString() const;
    // Null gives 0; text that is not a number throws db::Error.
    double asFloat() const;
    // Null gives 0; a float is rounded; text that is not a whole number throws db::Error.
    qint64 asInteger() const;
    // Null gives an invalid date-time; an ISO text is read as one; other text throws.
    QDateTime asDateTime() const;
    QByteArray asBlob() const;

private:
    const detail::Column& column() const;
    // The column when the current row holds a value there (row set); nullptr for null.
    const detail::Column* cell(int* row) const;

    const DataSet* m_dataSet;
    int m_index;
};

} // namespace db
