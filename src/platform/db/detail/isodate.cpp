/*
 * Turns date-times into a single millisecond count and back, and reads ISO text straight into that
 * count, so a column can hold dates as words. The zone is dropped on the way in, and the count is
 * read back as local time.
 */
#include "platform/db/detail/isodate.h"

#include <QDate>
#include <QTime>

namespace db::detail {

namespace {

constexpr std::int64_t msecsPerDay = 86400000;

// Accepts digits only, so a sign or a blank fails, and leaves value untouched on failure.
bool readDigits(std::string_view text, std::size_t at, std::size_t count, int* value)
{
    if (at + count > text.size())
        return false;
    int result = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}

} // namespace

std::int64_t toLocalCount(const QDateTime& value)
{
    return value.date().toJulianDay() * msecsPerDay + value.time().msecsSinceStartOfDay();
}

QDateTime fromLocalCount(std::int64_t count)
{
    // For 1970-01-01 00:00:01.500 the count is 2440588 * 86400000 + 1500; the division gives back
    // the day and the remainder the 1500 ms.
    const std::int64_t day = count / msecsPerDay;
    const int msecs = static_cast<int>(count % msecsPerDay);
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(msecs));
}

// Writes count only on success. The length tests come before the indexing they protect.
bool parseIsoDateTime(std::string_view text, std::int64_t* count)
{
    int year = 0, month = 0, day = 0;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !readDigits(text, 0, 4, &year)
        || !readDigits(text, 5, 2, &month) || !readDigits(text, 8, 2, &day)
        || !QDate::isValid(year, month, day))
        return false;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (text.size() > 10) {
        if ((text[10] != ' ' && text[10] != 'T') || text.size() < 16 || text[13] != ':'
            || !readDigits(text, 11, 2, &hour) || !readDigits(text, 14, 2, &minute))
            return false;
        std::size_t at = 16;
        if (at < text.size()) {
            if (text[at] != ':' || !readDigits(text, at + 1, 2, &second))
                return false;
            at += 3;
        }
        if (at < text.size()) {
            if (text[at] != '.' || at + 1 == text.size())
                return false;
            // Digits weigh 100, 10, 1 and then 0, so .25 gives 250 ms and .1239 is cut to 123.
            int scale = 100;
            for (std::size_t i = at + 1; i < text.size(); ++i) {
                const char c = text[i];
                if (c < '0' || c > '9')
                    return false;
                msec += (c - '0') * scale;
                scale /= 10;
            }
        }
        if (!QTime::isValid(hour, minute, second, msec))
            return false;
    }
    *count = QDate(year, month, day).toJulianDay() * msecsPerDay + ((hour * 60 + minute) * 60 + second) * 1000
             + msec;
    return true;
}

} // namespace db::detail
