/*
 * Turns Qt dates and times into worksheet serial numbers and throws for those outside the accepted
 * range.
 */
#include "platform/xlsx/detail/serialdate.h"

#include "platform/xlsx/error.h"

#include <QDateTime>

namespace xlsx::detail {
namespace {

// 1899-12-30.
constexpr QDate zeroDay = QDate::fromJulianDay(2415019);

} // namespace

double serialDay(const QDate& date)
{
    if (!date.isValid())
        throw Error("Invalid date for a worksheet cell");
    // zeroDay is exempt because its own year, 1899, would fail the range check.
    if (date != zeroDay && (date.year() < 1900 || date.year() > 9999))
        throw Error(QStringLiteral("Date %1 lies outside the years 1900 to 9999")
                        .arg(date.toString(Qt::ISODate))
                        .toStdString());
    const qint64 days = zeroDay.daysTo(date);
    // 1900-01-01 is 2 days on and gives 1, 1900-02-28 is 60 and gives 59, 1900-03-01 stays 61; 60
    // is left to the day that never existed.
    return static_cast<double>(days > 0 && days < 61 ? days - 1 : days);
}

double serialDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        throw Error("Invalid date-time for a worksheet cell");
    // Noon is 43200000 ms of the 86400000 in a day and adds 0.5.
    return serialDay(dateTime.date()) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace xlsx::detail
