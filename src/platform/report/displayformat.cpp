/*
 * Prints values as text by a display pattern or, without one, by the defaults in the settings. The
 * constructor splits the pattern into sections once, and format() then picks the path by the
 * value's type. Numbers become plain digits with a point, rounded to the places of the chosen
 * section, and applySection() adds grouping, separators and literal text. Dates and times skip the
 * sections and are read straight from the pattern. Two further methods bound how many digits in a
 * row a pattern can print.
 */
#include "displayformat.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

namespace report {

namespace {

bool isDateLike(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

// FixedDecimal is a registered type whose id is no built-in constant, so it is compared apart from
// the switch. A type not listed here, such as bool, is printed by format() through toString().
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return value.userType() == qMetaTypeId<FixedDecimal>();
    }
}

QString withDecimalSeparator(QString text, QChar separator)
{
    return text.replace(QLatin1Char('.'), separator);
}

// Digits of |value| rounded half up to `decimals` places, "1234.500", as QString::number
// writes them. Up to four places the value times the power of ten is exact in a 64-bit
// mantissa, so the rounding is done here, in integers: a report prints a weight a row.
void doubleDigits(double value, int decimals, std::string& digits)
{
    constexpr std::uint64_t powers[] = {1, 10, 100, 1000, 10000};
    const double magnitude = std::fabs(value);
    // The negated comparison also sends NaN to QString::number. Below 1e14, four places give less
    // than 1e18, which fits in 64 bits.
    if (std::numeric_limits<long double>::digits < 64 || decimals < 0 || decimals > 4
        || !(magnitude < 1e14)) {
        digits = QString::number(magnitude, 'f', decimals).toStdString();
        return;
    }
    const long double scaled = static_cast<long double>(magnitude) * powers[decimals];
    const long double whole = std::floor(scaled);
    // Half goes up: 0.125 to two places is 12.5 units, so 13, printed as "0.13".
    const std::uint64_t units = static_cast<std::uint64_t>(whole) + (scaled - whole >= 0.5L ? 1 : 0);
    // Filled from the end backwards, decimals first, since the digits come out lowest first. The
    // decimals loop runs a fixed number of times, which keeps their zeros: 5 units at two places
    // give "0.05".
    char text[24];
    int at = sizeof text;
    std::uint64_t rest = units;
    for (int i = 0; i < decimals; ++i, rest /= 10)
        text[--at] = char('0' + rest % 10);
    if (decimals > 0)
        text[--at] = '.';
    // Runs at least once, so a value below one still gets its "0" before the point.
    do {
        text[--at] = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    digits.assign(text + at, sizeof text - size_t(at));
}

// Writes the magnitude only; the sign is settled in formatNumber(). Places beyond the type's own
// scale are filled with zeros.
void fixedDigits(FixedDecimal value, int decimals, std::string& digits)
{
    digits = value.absoluteDigits(decimals).toStdString();
    if (decimals > FixedDecimal::kScale)
        digits.append(size_t(decimals - FixedDecimal::kScale), '0');
}

// Whole numbers need no rounding: 5 with two decimals is "5.00". The sign is left to
// formatNumber(), as with the other digit writers.
void integerDigits(qlonglong value, int decimals, std::string& digits)
{
    // Unsigned, so the most negative number has a magnitude too.
    digits = std::to_string(value < 0 ? 0ull - static_cast<qulonglong>(value)
                                      : static_cast<qulonglong>(value));
    if (decimals > 0) {
        digits += '.';
        digits.append(size_t(decimals), '0');
    }
}

// As QString::number writes it, without its locale machinery: codes and counts print on
// every line.
QString integerText(qlonglong value)
{
    // Room for the 19 digits of the longest value and a minus sign.
    char16_t text[21];
    qsizetype at = std::size(text);
    // Unsigned, so the most negative number has a magnitude too.
    qulonglong rest = value < 0 ? 0ull - static_cast<qulonglong>(value) : static_cast<qulonglong>(value);
    do {
        text[--at] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (value < 0)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar*>(text + at), qsizetype(std::size(text)) - at);
}

// `value` in at least `width` digits, zeros in front; a negative value (a field of an invalid
// date or time) as QString::number writes it.
void appendPadded(QString& out, int value, int width)
{
    if (value < 0) {
        out += QString::number(value).rightJustified(width, QLatin1Char('0'));
        return;
    }
    char16_t digits[16];
    qsizetype at = std::size(digits);
    do {
        digits[--at] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (at > 0 && qsizetype(std::size(digits)) - at < width)
        digits[--at] = u'0';
    out.append(reinterpret_cast<const QChar*>(digits + at), qsizetype(std::size(digits)) - at);
}

// Folds plain letters by arithmetic and leaves the general case look-up to characters past ASCII,
// since this runs for each character of a date pattern.
QChar lowered(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit >= u'A' && unit <= u'Z')
        return QChar(char16_t(unit + (u'a' - u'A')));
    return unit < 0x80 ? c : c.toLower();
}

// A date and a time of day in a date pattern, as DisplayFormat::formatDateTime() prints them;
// a date alone prints without making a QDateTime, which costs a time zone look-up.
QString formatDateAndTime(QDate date, QTime time, const QString& pattern)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    std::optional<QLocale> locale;
    // Creates the locale only when a day or month name is first needed; purely numeric patterns
    // never pay for it.
    const auto names = [&locale]() -> const QLocale& {
        if (!locale)
            locale.emplace();
        return *locale;
    };
    QString out;
    out.reserve(pattern.size() + 8);
    // Tells minutes from months, as "m" stands for both. It is set by an hour and cleared by the
    // next field, while separators and quoted text leave it alone: in "dd/mm hh:mm" the first "mm"
    // is the month and the second the minute.
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // A quote without its partner runs to the end of the pattern. The index then lands one
            // past the end, which stops the loop.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += QStringView(pattern).mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = lowered(c);
        int run = 1;
        // A field is a run of the same letter in either case, so "DD" and "dd" print alike.
        while (i + run < pattern.size() && lowered(pattern.at(i + run)) == lower)
            ++run;
        i += run;
        const int width = run >= 2 ? 2 : 1;
        switch (lower.unicode()) {
        case 'd':
            if (run <= 2)
                appendPadded(out, day, width);
            else
                out += names().dayName(date.dayOfWeek(),
                                       run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            afterHour = false;
            break;
        case 'm':
            // Only one or two letters can be minutes; "mmm" and longer print the month's name even
            // after an hour.
            if (afterHour && run <= 2)
                appendPadded(out, time.minute(), width);
            else if (run <= 2)
                appendPadded(out, month, width);
            else
                out += names().monthName(month, run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            afterHour = false;
            break;
        case 'y':
            // Up to two letters print the last two digits of the year, three or more the full
            // year: 2024 is "24" or "2024".
            if (run <= 2)
                appendPadded(out, year % 100, 2);
            else
                appendPadded(out, year, 4);
            afterHour = false;
            break;
        case 'h':
            appendPadded(out, time.hour(), width);
            afterHour = true;
            break;
        case 'n':
            appendPadded(out, time.minute(), width);
            afterHour = false;
            break;
        case 's':
            appendPadded(out, time.second(), width);
            afterHour = false;
            break;
        case 'z':
            // Three letters pad the milliseconds to three digits, so 7 prints as "007"; fewer
            // letters print plain "7".
            appendPadded(out, time.msec(), run >= 3 ? 3 : 1);
            afterHour = false;
            break;
        default:
            for (int k = 0; k < run; ++k)
                out += c;
            break;
        }
    }
    return out;
}
// Midnight counts as no time of day and prints the date alone.
QString dateTimeText(const QDateTime& value, const FormatSettings& settings)
{
    QString text = DisplayFormat::formatDateTime(value, settings.shortDateFormat);
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + DisplayFormat::formatDateTime(value, settings.longTimeFormat);
    return text;
}

} // namespace

// Splits the pattern at semicolons outside quotes into at most three sections: positive, negative
// and zero. The quotes stay in each piece because parseSection() needs them to tell literal text
// from placeholders. An empty pattern leaves no sections, which the other methods take as a
// request for the default format.
DisplayFormat::DisplayFormat(const QString& pattern)
    : m_pattern(pattern)
{
    if (pattern.isEmpty())
        return;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            m_sections.push_back(parseSection(current));
            current.clear();
        } else {
            current += c;
        }
    }
    m_sections.push_back(parseSection(current));
    while (m_sections.size() > 3)
        m_sections.pop_back();
}

// Reads one section into counts and literal text. "#,##0.00" gives grouping, one integer digit at
// least, and exactly two decimals. Literal text goes to the prefix until the first placeholder or
// point, and to the suffix from then on, even if more placeholders follow.
DisplayFormat::Section DisplayFormat::parseSection(const QString& text)
{
    Section section;
    bool anyPlaceholder = false;
    bool inDecimals = false;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (anyPlaceholder ? section.suffix : section.prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            anyPlaceholder = true;
            if (inDecimals) {
                ++section.maxDecimals;
                // A "0" makes its own place and those before it compulsory: "0.0##" prints one to
                // three decimals, and "0.#0" two.
                if (c == QLatin1Char('0'))
                    section.minDecimals = section.maxDecimals;
            } else if (c == QLatin1Char('0')) {
                ++section.minInteger;
            }
        } else if (c == QLatin1Char('.') && !inDecimals) {
            anyPlaceholder = true;
            inDecimals = true;
        } else if (c == QLatin1Char(',')) {
            section.grouping = true;
        } else {
            (anyPlaceholder ? section.suffix : section.prefix) += c;
        }
    }
    return section;
}

// Lays the digits out by the section. They must already be rounded to its maxDecimals; here
// trailing zeros are only cut down to minDecimals. "1234.500" with "#,##0.00#" keeps "1234" and
// "50".
QString DisplayFormat::applySection(const Section& section, std::string_view digits, bool minus,
                                    const FormatSettings& settings)
{
    const size_t point = digits.find('.');
    std::string_view integer = digits.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view()
                                                                : digits.substr(point + 1);
    // Leading zeros go first and minInteger puts back those the pattern asks for, so 0.5 prints no
    // integer digit with "#.00" and one with "0.00".
    while (!integer.empty() && integer.front() == '0')
        integer.remove_prefix(1);
    while (qsizetype(fraction.size()) > section.minDecimals && fraction.back() == '0')
        fraction.remove_suffix(1);
    const qsizetype padding = std::max<qsizetype>(0, section.minInteger - qsizetype(integer.size()));
    const qsizetype integerSize = padding + qsizetype(integer.size());
    const bool grouping = section.grouping && !settings.groupSeparator.isNull();
    // Built in place: a report formats every number of every row.
    QString text;
    text.reserve(1 + section.prefix.size() + integerSize * 2 + 1 + qsizetype(fraction.size())
                 + section.suffix.size());
    if (minus)
        text += QLatin1Char('-');
    text += section.prefix;
    for (qsizetype i = 0; i < integerSize; ++i) {
        // Counts from the right: of seven digits, a separator goes before the second and the
        // fifth, as in 1.234.567. Padding zeros are grouped as well.
        if (grouping && i > 0 && (integerSize - i) % 3 == 0)
            text += settings.groupSeparator;
        text += QLatin1Char(i < padding ? '0' : integer[size_t(i - padding)]);
    }
    // Without decimals left, the separator is dropped too, so 5 with "0.##" ends at the "5".
    if (!fraction.empty()) {
        text += settings.decimalSeparator;
        text += QLatin1String(fraction.data(), qsizetype(fraction.size()));
    }
    text += section.suffix;
    return text;
}

// Picks the section, has the digits made for it and settles the sign. The section must come first,
// because each has its own number of decimals. There must be at least one section; both format()
// methods check that before calling.
QString DisplayFormat::formatNumber(bool negative, bool zero,
                                    const std::function<void(int, std::string&)>& digits,
                                    const FormatSettings& settings) const
{
    const Section* section = &m_sections.front();
    bool addSign = negative;
    if (zero && m_sections.size() >= 3) {
        section = &m_sections[2];
    } else if (negative && m_sections.size() >= 2) {
        section = &m_sections[1];
        // A negative section carries its own marks, such as the brackets in "0.00;(0.00)", so no
        // minus is added.
        addSign = false;
    }
    // Short enough to stay inside the string: no allocation.
    std::string rounded;
    digits(section->maxDecimals, rounded);
    // Keeps a minus off a value that rounds away: -0.004 with "0.00" prints "0.00", not "-0.00".
    const bool roundsToZero = std::none_of(rounded.begin(), rounded.end(),
                                           [](char c) { return c >= '1' && c <= '9'; });
    return applySection(*section, rounded, addSign && !roundsToZero, settings);
}

QString DisplayFormat::format(FixedDecimal value, const FormatSettings& settings) const
{
    if (m_sections.empty())
        return formatDefault(QVariant::fromValue(value), settings);
    return formatNumber(
        value.isNegative(), value.units() == 0,
        [value](int decimals, std::string& digits) { fixedDigits(value, decimals, digits); }, settings);
}

// The order of the tests matters. Texts leave before the pattern is looked at, null prints as
// nothing, and FixedDecimal goes to its own overload, which checks for an empty pattern itself.
// Only then do the sections decide between the default format and the pattern.
QString DisplayFormat::format(const QVariant& value, const FormatSettings& settings) const
{
    // Any pattern prints a text as it is.
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    if (value.isNull())
        return {};
    if (value.userType() == qMetaTypeId<FixedDecimal>())
        return format(value.value<FixedDecimal>(), settings);
    if (m_sections.empty())
        return formatDefault(value, settings);
    if (isDateLike(value)) {
        // A time alone is set on 30 December 1899, so that date fields in the pattern have
        // something to print.
        const QDateTime dateTime = value.typeId() == QMetaType::QTime
                                       ? QDateTime(QDate(1899, 12, 30), value.toTime())
                                       : value.toDateTime();
        return formatDateTime(dateTime, m_pattern);
    }
    // Values that are neither dates nor numbers ignore the pattern.
    if (!isNumber(value))
        return value.toString();
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double number = value.toDouble();
        return formatNumber(
            number < 0, number == 0.0,
            [number](int decimals, std::string& digits) { doubleDigits(number, decimals, digits); },
            settings);
    }
    const qlonglong number = value.toLongLong();
    return formatNumber(
        number < 0, number == 0,
        [number](int decimals, std::string& digits) { integerDigits(number, decimals, digits); }, settings);
}

bool DisplayFormat::printsAsNumber(const QVariant& value)
{
    return isNumber(value);
}

bool DisplayFormat::printsAsDate(const QVariant& value)
{
    return isDateLike(value);
}

// Upper bound on the digits in a row a number can print with this pattern, or -1 when there is
// none to give. Grouping is what limits the integer part, so without it, or without a usable
// separator, the result is -1.
int DisplayFormat::longestDigitRun(const FormatSettings& settings) const
{
    // Past ASCII a character may fold to a digit when searched ("²" to "2"): counted as one.
    const auto mayBeDigit = [](QChar c) { return c.isDigit() || c.unicode() >= 0x80; };
    if (m_sections.empty() || settings.groupSeparator.isNull() || mayBeDigit(settings.groupSeparator)
        || mayBeDigit(settings.decimalSeparator))
        return -1;
    // Grouped integers break after three digits, while the decimals are one unbroken run:
    // "#,##0.00" gives 3 and "#,##0.0000" gives 4. Since any section may be the one used, the
    // largest counts.
    int longest = 3;
    for (const Section& section : m_sections) {
        if (!section.grouping || std::any_of(section.prefix.begin(), section.prefix.end(), mayBeDigit)
            || std::any_of(section.suffix.begin(), section.suffix.end(), mayBeDigit))
            return -1;
        longest = std::max(longest, section.maxDecimals);
    }
    return longest;
}

QString DisplayFormat::formatDefault(const QVariant& value, const FormatSettings& settings)
{
    if (value.userType() == qMetaTypeId<FixedDecimal>()) {
        const FixedDecimal number = value.value<FixedDecimal>();
        QString digits = number.absoluteDigits(FixedDecimal::kScale);
        // Zeros go first and the point after them, so "12.500" becomes "12.5" and "12.000" becomes
        // "12". The point stops the loop before it reaches the integer's zeros.
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
        return (number.isNegative() ? QStringLiteral("-") : QString())
               + withDecimalSeparator(digits, settings.decimalSeparator);
    }
    switch (value.typeId()) {
    // As QVariant::toString() writes them, without its conversion look-up.
    case QMetaType::LongLong:
        // Reading the stored value through a cast is valid only because the case label has fixed
        // its exact type.
        return integerText(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Int:
        return integerText(*static_cast<const int*>(value.constData()));
    case QMetaType::QDate:
        return formatDateAndTime(*static_cast<const QDate*>(value.constData()), QTime(0, 0),
                                 settings.shortDateFormat);
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime(), settings);
    case QMetaType::QTime:
        return formatDateAndTime(QDate(1899, 12, 30), *static_cast<const QTime*>(value.constData()),
                                 settings.longTimeFormat);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // A whole double prints without decimals or exponent. The limit keeps it well inside the
        // 64-bit range, so the conversion is exact.
        if (std::trunc(number) == number && std::fabs(number) < 1e15)
            return integerText(qint64(number));
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 prints as 0.3.
        return withDecimalSeparator(QString::number(number, 'g', 15), settings.decimalSeparator);
    }
    default:
        return value.toString();
    }
}

// Upper bound on the digits in a row a date pattern can print. Fields that touch add up and a
// plain separator starts the count again: "hhnnss" gives 6, while "hh:nn:ss" gives 2.
int DisplayFormat::longestDateDigitRun(const QString& pattern)
{
    // Never less than prints: a name of a day or month counts as two digits, quoted text and
    // characters past ASCII as digits.
    int longest = 0;
    int run = 0;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(pattern.indexOf(c, i + 1));
            const int stop = end < 0 ? int(pattern.size()) : end + 1;
            // Counts the quotes along with the text, which can only make the bound larger.
            run += stop - i;
            longest = std::max(longest, run);
            i = stop;
            continue;
        }
        int length = 1;
        while (i + length < pattern.size() && pattern.at(i + length).toLower() == c.toLower())
            ++length;
        switch (c.toLower().unicode()) {
        case 'y':
            // A long year is allowed seven digits, as appendPadded() sets a least width and not a
            // greatest: "dd/mm/yyyy" gives 7 and "yyyymmdd" gives 11.
            run += length <= 2 ? 2 : 7;
            break;
        case 'z':
            run += 3;
            break;
        case 'd':
        case 'm':
        case 'h':
        case 'n':
        case 's':
            run += 2;
            break;
        default:
            // Digits and characters past ASCII extend the run by their number; other characters
            // end it.
            run = c.isDigit() || c.unicode() >= 0x80 ? run + length : 0;
            break;
        }
        longest = std::max(longest, run);
        i += length;
    }
    return longest;
}

QString DisplayFormat::formatDateTime(const QDateTime& value, const QString& pattern)
{
    return formatDateAndTime(value.date(), value.time(), pattern);
}

} // namespace report
