#pragma once

#include <QString>
#include <QVariant>

namespace report {

// The rows a report walks: a row count, a position that can be set to any row, and field
// values of the current row by index or by name. Rows may still be arriving while they are
// read: rowCount() counts the rows readable now, and waitForRows() waits for more. Failures
// are thrown as exceptions.
class DataSource
{
public:
    virtual ~DataSource() = default;

    // The rows readable now.
    virtual int rowCount() const = 0;
    // Waits until at least `count` rows can be read or every row has arrived, and returns the
    // rows readable then; throws what stopped the rows from arriving.
    virtual int waitForRows(int count)
    {
        Q_UNUSED(count);
        return rowCount();
    }
    // False while rows may still arrive.
    virtual bool isComplete() const { return true; }
    virtual void seek(int row) = 0;
    virtual int row() const = 0;
    // -1 for a name the source does not have.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int field) const = 0;
    // Whether `field` holds on `row` the value it holds on the current row, as values
    // compare; the current row stays.
    virtual bool sameValue(int field, int row);

    // What every value of a field that is not null is, when the source knows it.
    enum class FieldKind { Unknown, Number, DateTime };
    virtual FieldKind fieldKind(int field) const
    {
        Q_UNUSED(field);
        return FieldKind::Unknown;
    }

    // Throws std::invalid_argument for an unknown field.
    QVariant value(const QString& name) const;
    int requireField(const QString& name) const;
    void first() { seek(0); }
    void next() { seek(row() + 1); }
    bool eof() const { return row() >= rowCount(); }
};

} // namespace report
