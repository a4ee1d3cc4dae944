#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace erpdb {

// A conversion the firm's database would refuse; the message carries its error code.
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A number as the firm's database returns it: integral when it has no fraction.
struct Number
{
    bool isInteger = true;
    long long integer = 0;
    double real = 0.0;

    double value() const { return isInteger ? static_cast<double>(integer) : real; }
};

// A calendar date with an optional time of day.
struct DateTime
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Conversions with the firm's database semantics, on the texts SQLite stores.
namespace oracleformat {

// Digits with an optional sign and decimal point, blanks around; empty gives nothing.
std::optional<Number> toNumber(const std::string& text);

// Number masks of 0 and 9 digits ("09", "990.00", "FM999"): a sign position in front,
// '#' characters when the value overflows the mask.
std::string formatNumber(double value, const std::string& mask);

// Shortest decimal text of a number, as to_char without a mask gives it.
std::string formatNumber(double value);

// Parses 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM[:SS]' (or with 'T'); nothing when it is no date.
std::optional<DateTime> parseIsoDate(const std::string& text);

// The stored form of a date: date only at midnight, otherwise with the time of day.
std::string isoText(const DateTime& date);

// Date masks with dd, mm, yyyy, yy, hh24, hh, mi, ss; any other character is literal.
std::string formatDate(const DateTime& date, const std::string& mask);
DateTime parseDate(const std::string& text, const std::string& mask);

bool isNumberMask(const std::string& mask);

} // namespace oracleformat
} // namespace erpdb
