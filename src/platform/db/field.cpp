/*
 * Reads one column at the data set's current row and converts the value to the type asked for. The
 * accessors go through cell(), which finds the column, takes the row from the data set and reports
 * null, so a field follows the data set as it moves. Where the column's storage already matches,
 * the value is read directly; otherwise it is fetched as a variant and converted by the type it
 * really has, which may differ from the column's.
 */
#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/detail/isodate.h"
#include "platform/db/detail/rowstore.h"
#include "platform/db/error.h"
#include "platform/db/session.h"

#include <QLocale>

#include <cmath>
#include <string_view>

namespace db {

bool isNumeric(DataType type)
{
    switch (type) {
    case DataType::Float:
    case DataType::Integer:
    case DataType::SmallInt:
    case DataType::Decimal:
        return true;
    case DataType::DateTime:
    case DataType::Text:
    case DataType::Blob:
    case DataType::Other:
        break;
    }
    return false;
}

namespace {

using detail::Column;

// Day counts start on 1899-12-30 (this Julian day), as the firm's date-time values do.
constexpr qint64 dayZero = 2415019;

QString floatText(double value)
{
    // A default QLocale follows the process's locale. The shortest form is the fewest digits that
    // read back as the same double, so 0.1 gives one decimal and no rounding noise.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

QString decimalText(double value, int scale)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Pads as well as rounds: 2.5 at scale 2 shows two decimals, 2.50.
    return locale.toString(value, 'f', scale);
}

double dayCount(const QDateTime& value)
{
    // 1900-01-01 06:00 gives 2.25: two days after day zero plus a quarter of a day. The date and
    // clock time are taken as they stand, without a time zone conversion.
    return static_cast<double>(value.date().toJulianDay() - dayZero)
           + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDayCount(double days)
{
    // Floor, not truncation, keeps the time part positive, which matches dayCount(): -0.25 splits
    // into day -1 and 0.75, that is 1899-12-29 18:00.
    const double whole = std::floor(days);
    const auto msecs = static_cast<int>(std::llround((days - whole) * 86400000.0));
    // The time is added to midnight rather than set as a QTime, because rounding can give a full
    // 86400000 ms, which has to carry into the next day.
    return QDateTime(QDate::fromJulianDay(dayZero + static_cast<qint64>(whole)), QTime(0, 0)).addMSecs(msecs);
}

double textToFloat(const QString& text)
{
    bool ok = false;
    // QString reads in the C locale, so a point is tried as the decimal mark first and the
    // process's locale second. "1.234" is therefore 1.234 even where the point groups thousands,
    // and "1,5" is read as 1.5 only where the comma is the decimal mark.
    double value = text.trimmed().toDouble(&ok);
    if (!ok)
        value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

qint64 textToInteger(const QString& text)
{
    bool ok = false;
    // Empty text, a fraction such as "12.0" and a number beyond 64 bits fail here as well.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QDateTime textToDateTime(const QString& text)
{
    // Needs a name of its own: the string_view below points into these bytes.
    const QByteArray utf8 = text.trimmed().toUtf8();
    std::int64_t count = 0;
    if (!detail::parseIsoDateTime(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                  &count))
        throw Error(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return detail::fromLocalCount(count);
}

// Bool counts as a number, so true reads as 1.
bool isNumber(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::LongLong
           || id == QMetaType::Int || id == QMetaType::ULongLong || id == QMetaType::UInt
           || id == QMetaType::Bool;
}

} // namespace

Field::Field(const DataSet* dataSet, int index)
    : m_dataSet(dataSet)
    , m_index(index)
{}

const detail::Column& Field::column() const
{
    const detail::RowStore* store = m_dataSet->rows();
    // checkColumn() must not return here, as the store is used right after. The check is repeated
    // on each access because the result may have changed since the field was made.
    if (store == nullptr || m_index >= store->columnCount())
        m_dataSet->checkColumn(m_index);
    return store->column(m_index);
}

const detail::Column* Field::cell(int* row) const
{
    // Looked up before the row, so a column that does not exist is reported even when there is no
    // current row.
    const Column& values = column();
    *row = m_dataSet->m_row;
    // A negative row means no current row and reads as null; testing it first keeps it away from
    // isNull().
    return *row < 0 || values.isNull(*row) ? nullptr : &values;
}

QString Field::name() const
{
    return column().name();
}

QString Field::displayName() const
{
    return column().displayName();
}

DataType Field::dataType() const
{
    return column().declaredType();
}

bool Field::holdsOnlyItsType() const
{
    return column().holdsOnlyItsType();
}

bool Field::isNull() const
{
    int row;
    return cell(&row) == nullptr;
}

QVariant Field::value() const
{
    int row;
    const Column* values = cell(&row);
    return values == nullptr ? QVariant() : values->value(row);
}

QString Field::asString() const
{
    int row;
    const Column* values = cell(&row);
    if (values == nullptr)
        return QString();
    if (values->storage() == Column::Storage::Texts)
        return values->text(row);
    // Must come before the variant is looked at: there a decimal would pass for a plain double,
    // and 2.50 would show as 2.5.
    if (values->declaredType() == DataType::Decimal)
        return decimalText(values->real(row), values->scale());
    const QVariant value = values->value(row);
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return Session::defaultSession().dateTimeText(value.toDateTime());
    case QMetaType::Double:
        return floatText(value.toDouble());
    default:
        return value.toString();
    }
}

double Field::asFloat() const
{
    int row;
    const Column* values = cell(&row);
    if (values == nullptr)
        return 0.0;
    if (values->storage() == Column::Storage::Words && values->type() == DataType::Float)
        return values->real(row);
    const QVariant value = values->value(row);
    if (isNumber(value))
        return value.toDouble();
    // A date-time reads as its day count, the number asDateTime() turns back into a date-time.
    if (value.metaType().id() == QMetaType::QDateTime)
        return dayCount(value.toDateTime());
    return textToFloat(value.toString());
}

qint64 Field::asInteger() const
{
    int row;
    const Column* values = cell(&row);
    if (values == nullptr)
        return 0;
    if (values->storage() == Column::Storage::Words && values->type() == DataType::Integer)
        return values->word(row);
    const QVariant value = values->value(row);
    const int id = value.metaType().id();
    // Tested before isNumber(), which accepts floats too. Halves round away from zero: 2.5 gives 3
    // and -2.5 gives -3.
    if (id == QMetaType::Double || id == QMetaType::Float)
        return std::llround(value.toDouble());
    if (isNumber(value))
        return value.toLongLong();
    // Unlike asFloat(), this refuses a date-time rather than giving its day count.
    if (id == QMetaType::QDateTime)
        throw Error(QStringLiteral("Field '%1' holds a date and time, not an integer").arg(name()));
    // The text "2.5" throws, although the float 2.5 is rounded.
    return textToInteger(value.toString());
}

QDateTime Field::asDateTime() const
{
    int row;
    const Column* values = cell(&row);
    if (values == nullptr)
        return QDateTime();
    if (values->storage() == Column::Storage::Words && values->type() == DataType::DateTime)
        return values->dateTime(row);
    const QVariant value = values->value(row);
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (isNumber(value))
        return fromDayCount(value.toDouble());
    return textToDateTime(value.toString());
}

QByteArray Field::asBlob() const
{
    int row;
    const Column* values = cell(&row);
    if (values == nullptr)
        return QByteArray();
    const QVariant value = values->value(row);
    if (value.metaType().id() == QMetaType::QByteArray)
        return value.toByteArray();
    // Other types give the bytes of their display text, so a number or date-time depends on locale
    // and session format.
    return asString().toUtf8();
}

} // namespace db
