/*
 * Converts numbers and dates to and from text by Oracle's rules, for a database that has no such
 * functions itself. toNumber and parseDate report bad input with a ConversionError carrying an ORA
 * message, whereas parseIsoDate returns no value. Masks are matched in lower case, so their
 * letters may come in either case. Dates pass through DateTime: parseIsoDate and isoText handle
 * the ISO form, parseDate and formatDate any supported mask.
 */
#include "erpdb/oracleformat.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace erpdb::oracleformat {
namespace {

const char* const kInvalidNumber = "ORA-01722: invalid number";

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table. Callers check it first.
int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValid(const DateTime& d)
{
    // The month test must stay ahead of daysInMonth, which relies on it. The -1 that readDigits
    // gives for a missing number fails these range tests too.
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month) && d.hour >= 0
           && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 && d.second < 60;
}

std::string padded(int value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Reads up to maxDigits digits at pos; -1 when there is none.
int readDigits(const std::string& text, size_t& pos, int maxDigits)
{
    int value = 0;
    int count = 0;
    // Leaves pos on the first character not consumed: "2024-05" from 0 with 4 digits gives 2024
    // and pos 4. Callers ask for at most 9 digits, which an int can hold.
    while (pos < text.size() && count < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count == 0 ? -1 : value;
}

} // namespace

// Accepts an optional sign, digits and at most one point, so ".5" and "5." pass while exponents,
// thousands separators and inner blanks throw. Blank text gives no value, as Oracle treats an
// empty string as NULL.
std::optional<Number> toNumber(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return std::nullopt;
    size_t pos = 0;
    if (t[pos] == '+' || t[pos] == '-')
        ++pos;
    size_t digits = 0;
    bool point = false;
    for (size_t i = pos; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            ++digits;
        else if (t[i] == '.' && !point)
            point = true;
        else
            throw ConversionError(kInvalidNumber);
    }
    // Catches a lone sign or point, which the loop lets through.
    if (digits == 0)
        throw ConversionError(kInvalidNumber);
    Number number;
    // Eighteen digits always fit a long long, so these skip the double and stay exact.
    if (!point && digits <= 18) {
        number.integer = std::strtoll(t.c_str(), nullptr, 10);
        return number;
    }
    number.isInteger = false;
    number.real = std::strtod(t.c_str(), nullptr);
    // A whole value is returned as an integer even when written with a point: "12.00" gives 12,
    // "12.50" stays real. The limit lies below the largest long long, about 9.22e18, so the cast
    // cannot overflow.
    if (std::nearbyint(number.real) == number.real && std::fabs(number.real) < 9.0e18) {
        number.isInteger = true;
        number.integer = static_cast<long long>(number.real);
    }
    return number;
}

// Tells a number mask from a date mask: "fm990.00" passes, while "dd/mm/yyyy" fails at its first
// letter. An empty mask, or "fm" alone, is not a number mask.
bool isNumberMask(const std::string& mask)
{
    std::string m = lower(mask);
    if (m.rfind("fm", 0) == 0)
        m.erase(0, 2);
    if (m.empty())
        return false;
    bool point = false;
    for (char c : m) {
        if (c == '.' && !point)
            point = true;
        else if (c != '0' && c != '9')
            return false;
    }
    return true;
}

// Formats by a mask of 9, 0 and one point; isNumberMask tells whether a mask has that form. With
// "9990.00", 1234.5 becomes "1234.50", padded on the left to 8 characters. An "fm" prefix turns
// the padding off.
std::string formatNumber(double value, const std::string& mask)
{
    std::string m = lower(mask);
    const bool fillMode = m.rfind("fm", 0) == 0;
    if (fillMode)
        m.erase(0, 2);
    const auto point = m.find('.');
    const std::string intMask = m.substr(0, point);
    const std::string fracMask = point == std::string::npos ? std::string() : m.substr(point + 1);

    const double scale = std::pow(10.0, static_cast<double>(fracMask.size()));
    // Rounds halves away from zero before printing, because snprintf alone would print 2.5 without
    // decimals as 2, not 3. The sign is set aside here and added back below.
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(fracMask.size()), rounded);
    std::string digits = buffer;
    std::string intPart = digits.substr(0, digits.find('.'));
    const std::string fracPart = fracMask.empty() ? std::string() : digits.substr(digits.find('.') + 1);

    const auto firstZero = intMask.find('0');
    // Every place from the first 0 to the end of the integer mask must show a digit. In "9099"
    // that is three places, so 7 prints as 007.
    const size_t minDigits = firstZero == std::string::npos ? 0 : intMask.size() - firstZero;
    // Without a 0 in the integer mask, a zero before the point disappears: 0.5 with "9.99" gives
    // ".50". A mask without decimals keeps it, so that something is printed.
    if (intPart == "0" && minDigits == 0)
        intPart = fracMask.empty() ? "0" : "";
    // A number too wide for its mask becomes a row of # as wide as the field: 1234 with "999"
    // gives "####".
    if (intPart.size() > intMask.size())
        return std::string(m.size() + 1, '#');
    if (intPart.size() < minDigits)
        intPart.insert(0, minDigits - intPart.size(), '0');

    // The minus is dropped when rounding leaves zero, so -0.001 with "0.00" gives 0.00.
    std::string text = (value < 0 && rounded != 0.0 ? "-" : "") + intPart;
    if (!fracMask.empty())
        text += "." + fracPart;
    if (fillMode)
        return text;
    // The extra character is the sign's place, blank for a positive number, so columns line up.
    const size_t width = m.size() + 1;
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string formatNumber(double value)
{
    // Below 1e15 whole numbers print in full, without a point or exponent.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
        return buffer;
    }
    // Takes the fewest digits that read back as the same double: 0.1 stops at one digit, while the
    // sum 0.1 + 0.2 needs all 17. A NaN never equals itself and falls through to to_string.
    for (int precision = 1; precision <= 17; ++precision) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value)
            return buffer;
    }
    return std::to_string(value);
}

std::optional<DateTime> parseIsoDate(const std::string& text)
{
    DateTime d;
    size_t pos = 0;
    d.year = readDigits(text, pos, 4);
    // The fixed positions 4, 7 and 10 force leading zeros: in "2024-5-07" the month ends at 6, so
    // the text is refused.
    if (pos != 4 || pos >= text.size() || text[pos++] != '-')
        return std::nullopt;
    d.month = readDigits(text, pos, 2);
    if (pos != 7 || pos >= text.size() || text[pos++] != '-')
        return std::nullopt;
    d.day = readDigits(text, pos, 2);
    if (pos != 10)
        return std::nullopt;
    // The time is optional, but once begun it needs hour and minute. Seconds may be absent,
    // fractions of a second are read and dropped, and other trailing text is refused.
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T')
            return std::nullopt;
        ++pos;
        d.hour = readDigits(text, pos, 2);
        if (pos >= text.size() || text[pos++] != ':')
            return std::nullopt;
        d.minute = readDigits(text, pos, 2);
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            d.second = readDigits(text, pos, 2);
        }
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            readDigits(text, pos, 9);
        }
        if (pos != text.size())
            return std::nullopt;
    }
    if (!isValid(d))
        return std::nullopt;
    return d;
}

std::string isoText(const DateTime& d)
{
    std::string text = padded(d.year, 4) + "-" + padded(d.month, 2) + "-" + padded(d.day, 2);
    // A time of midnight is left out, so "2024-05-07 00:00:00" comes back as "2024-05-07". The
    // fixed widths make text order match date order for years of up to four digits.
    if (d.hour || d.minute || d.second)
        text += " " + padded(d.hour, 2) + ":" + padded(d.minute, 2) + ":" + padded(d.second, 2);
    return text;
}

std::string formatDate(const DateTime& d, const std::string& mask)
{
    const std::string m = lower(mask);
    std::string text;
    size_t i = 0;
    while (i < m.size()) {
        // Longer elements are tested before their own prefixes. With "hh" ahead of "hh24", the
        // mask "hh24" would print the 12-hour value followed by a literal 24.
        if (m.compare(i, 4, "yyyy") == 0) {
            text += padded(d.year, 4);
            i += 4;
        } else if (m.compare(i, 4, "hh24") == 0) {
            text += padded(d.hour, 2);
            i += 4;
        } else if (m.compare(i, 2, "yy") == 0) {
            text += padded(d.year % 100, 2);
            i += 2;
        } else if (m.compare(i, 2, "mm") == 0) {
            text += padded(d.month, 2);
            i += 2;
        } else if (m.compare(i, 2, "dd") == 0) {
            text += padded(d.day, 2);
            i += 2;
        } else if (m.compare(i, 2, "hh") == 0) {
            // On the 12-hour clock hour 0 and hour 12 both show 12, and 13 shows 01.
            text += padded(d.hour % 12 == 0 ? 12 : d.hour % 12, 2);
            i += 2;
        } else if (m.compare(i, 2, "mi") == 0) {
            text += padded(d.minute, 2);
            i += 2;
        } else if (m.compare(i, 2, "ss") == 0) {
            text += padded(d.second, 2);
            i += 2;
        } else {
            // Copied from the original mask, not the lower-case one, so literal letters keep their
            // case.
            text += mask[i];
            ++i;
        }
    }
    return text;
}

DateTime parseDate(const std::string& text, const std::string& mask)
{
    const std::string m = lower(mask);
    DateTime d;
    // Marks year, month and day as not yet read; the mask has to supply all three, or the check
    // after the loop throws.
    d.year = d.month = d.day = -1;
    size_t pos = 0;
    size_t i = 0;
    auto field = [&](int& target, int maxDigits) {
        // Blanks before a number are skipped and fewer digits than the maximum will do, so "
        // 7/5/2024" fits "dd/mm/yyyy". Without separators the maximum does the splitting:
        // "07052024" fits "ddmmyyyy".
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        target = readDigits(text, pos, maxDigits);
        if (target < 0)
            throw ConversionError(
                "ORA-01858: a non-numeric character was found where a numeric was expected");
    };
    while (i < m.size()) {
        if (m.compare(i, 4, "yyyy") == 0) {
            field(d.year, 4);
            i += 4;
        } else if (m.compare(i, 4, "hh24") == 0) {
            field(d.hour, 2);
            i += 4;
        } else if (m.compare(i, 2, "mm") == 0) {
            field(d.month, 2);
            i += 2;
        } else if (m.compare(i, 2, "dd") == 0) {
            field(d.day, 2);
            i += 2;
        } else if (m.compare(i, 2, "mi") == 0) {
            field(d.minute, 2);
            i += 2;
        } else if (m.compare(i, 2, "ss") == 0) {
            field(d.second, 2);
            i += 2;
        } else {
            // Any character that is not a letter or digit satisfies a literal, so "07-05-2024"
            // fits "dd/mm/yyyy" as well.
            if (pos >= text.size() || std::isalnum(static_cast<unsigned char>(text[pos])))
                throw ConversionError("ORA-01861: literal does not match format string");
            ++pos;
            ++i;
        }
    }
    // Trailing blanks are allowed; anything else left over is an error.
    if (trimmed(text.substr(std::min(pos, text.size()))).size() > 0)
        throw ConversionError("ORA-01830: date format picture ends before converting entire input string");
    if (d.year < 0 || d.month < 0 || d.day < 0)
        throw ConversionError("ORA-01840: input value not long enough for date format");
    // The month is checked before the day because daysInMonth needs a valid one. 29/02/2023 then
    // fails on the day, as that February has 28.
    if (d.month < 1 || d.month > 12)
        throw ConversionError("ORA-01843: not a valid month");
    if (d.day < 1 || d.day > daysInMonth(d.year, d.month))
        throw ConversionError("ORA-01847: day of month must be between 1 and last day of month");
    // Only upper limits are tested, since field has already thrown for a missing number.
    if (d.hour > 23)
        throw ConversionError("ORA-01850: hour must be between 0 and 23");
    if (d.minute > 59)
        throw ConversionError("ORA-01851: minutes must be between 0 and 59");
    if (d.second > 59)
        throw ConversionError("ORA-01852: seconds must be between 0 and 59");
    return d;
}

} // namespace erpdb::oracleformat
