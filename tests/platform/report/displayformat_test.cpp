/*
 * Checks how values turn into text through a display pattern, and how FixedDecimal adds in whole
 * millionths. One parameterised test runs a table of pattern, value and expected text with
 * Brazilian separators, and separate tests cover exact sums, overflow and text that is no number.
 * A pattern may hold sections for positive, negative and zero values, while an empty pattern
 * leaves the form to the value's type.
 */
#include "platform/report/displayformat.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <limits>

namespace {

using report::DisplayFormat;
using report::FixedDecimal;
using report::FormatSettings;

FormatSettings brazilian()
{
    FormatSettings settings;
    settings.decimalSeparator = QLatin1Char(',');
    settings.groupSeparator = QLatin1Char('.');
    // Here mm is the month and nn the minutes, so these are not Qt's own format strings.
    settings.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    settings.longTimeFormat = QStringLiteral("hh:nn:ss");
    return settings;
}

struct FormatCase
{
    const char* pattern;
    // A QVariant, because the type decides the result and one table mixes integers, doubles, fixed
    // decimals, dates and text.
    QVariant value;
    const char* expected;
};

class DisplayFormatTable : public testing::TestWithParam<FormatCase>
{};

// An empty pattern writes numbers without grouping and dates in the short format, adding the time
// only when it is not midnight. An invalid QVariant gives no text, with or without a pattern.
TEST_P(DisplayFormatTable, FormatsWithProcessSeparators)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(DisplayFormat(QString::fromUtf8(c.pattern)).format(c.value, brazilian()),
              QString::fromUtf8(c.expected))
        << c.pattern << " " << c.value.toString().toStdString();
}

// Rounding comes before grouping and sign: 999.9996 becomes 1.000,000, and -0.0001 becomes 0,000
// without a minus. -2500 units are -0.0025, which rounds away from zero to -0,003. With a single
// section a negative number gets a minus in front, while 0;(0);zero writes -4 as (4). The smallest
// qlonglong is there because it has no positive counterpart, so a plain negation would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFormatTable,
    testing::Values(
        FormatCase{"#,0.000;-#,0.000", 1234.5, "1.234,500"},
        FormatCase{"#,0.000;-#,0.000", -1234.5, "-1.234,500"}, FormatCase{"#,0.000;-#,0.000", 0.0, "0,000"},
        FormatCase{"#,0.000;-#,0.000", 999.9996, "1.000,000"},
        FormatCase{"#,0.000;-#,0.000", 1234567890.125, "1.234.567.890,125"},
        FormatCase{"#,0.000;-#,0.000", 12, "12,000"},
        FormatCase{"#,0.000;-#,0.000", std::numeric_limits<qlonglong>::min(),
                   "-9.223.372.036.854.775.808,000"},
        FormatCase{"#,0.000;-#,0.000", QVariant::fromValue(FixedDecimal::fromUnits(-2500)), "-0,003"},
        FormatCase{"#,0.000", -5.25, "-5,250"}, FormatCase{"#,0.000", -0.0001, "0,000"},
        FormatCase{"0.##", 3.1, "3,1"}, FormatCase{"0.##", 3.0, "3"}, FormatCase{"#", 0, ""},
        FormatCase{"000", 7, "007"}, FormatCase{"Total:,0", 12345, "Total:12.345"},
        FormatCase{"0.00 \"kg\"", 2.5, "2,50 kg"}, FormatCase{"0;(0);zero", -4, "(4)"},
        FormatCase{"0;(0);zero", 0, "zero"},
        FormatCase{"dd/mm/yyyy hh:nn", QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)), "07/03/2024 09:05"},
        FormatCase{"d/m/yy", QDate(2024, 3, 7), "7/3/24"}, FormatCase{"", 1234.5, "1234,5"},
        FormatCase{"", 1234.0, "1234"}, FormatCase{"", -1234.0, "-1234"}, FormatCase{"", 42, "42"},
        FormatCase{"", 0, "0"}, FormatCase{"", -7, "-7"},
        FormatCase{"", std::numeric_limits<qlonglong>::min(), "-9223372036854775808"},
        FormatCase{"", std::numeric_limits<qlonglong>::max(), "9223372036854775807"},
        FormatCase{"", QVariant::fromValue(FixedDecimal::fromUnits(1500000)), "1,5"},
        FormatCase{"", QDate(2024, 12, 31), "31/12/2024"},
        FormatCase{"", QDateTime(QDate(2024, 12, 31), QTime(0, 0)), "31/12/2024"},
        FormatCase{"", QDateTime(QDate(2024, 12, 31), QTime(14, 30, 5)), "31/12/2024 14:30:05"},
        FormatCase{"", QVariant(), ""}, FormatCase{"#,0.000", QVariant(), ""},
        FormatCase{"", QStringLiteral("texto"), "texto"}));

TEST(FixedDecimal, SumOfAMillionThousandthsIsExact)
{
    FixedDecimal sum;
    double drifting = 0.0;
    for (int i = 0; i < 1000000; ++i) {
        // Each 0.001 becomes exactly 1000 millionths before it is added, so a million of them make
        // 1,000,000,000 units. The double keeps the rounding error of its additions and misses
        // 1000.
        sum += FixedDecimal::fromVariant(0.001);
        drifting += 0.001;
    }
    EXPECT_EQ(sum, FixedDecimal::fromUnits(1000 * FixedDecimal::kUnit));
    EXPECT_NE(drifting, 1000.0);
}

TEST(FixedDecimal, OverflowFailsInsteadOfWrapping)
{
    // 9.0e12 is 9.0e18 millionths, within the 9.22e18 or so that a signed 64-bit integer holds;
    // twice that is not.
    FixedDecimal sum = FixedDecimal::fromVariant(9.0e12);
    EXPECT_THROW(sum += FixedDecimal::fromVariant(9.0e12), std::overflow_error);
    EXPECT_THROW(FixedDecimal::fromVariant(1e300), std::overflow_error);
    // NaN has no count of units, so it is refused in the same way as a number too large.
    EXPECT_THROW(FixedDecimal::fromVariant(std::nan("")), std::overflow_error);
}

TEST(FixedDecimal, RejectsTextThatIsNotANumber)
{
    EXPECT_THROW(FixedDecimal::fromVariant(QStringLiteral("abc")), std::invalid_argument);
    // Blanks around a number are accepted, and an invalid variant counts as zero, so an empty
    // field adds nothing to a sum.
    EXPECT_EQ(FixedDecimal::fromVariant(QStringLiteral(" 2.5 ")), FixedDecimal::fromUnits(2500000));
    EXPECT_EQ(FixedDecimal::fromVariant(QVariant()), FixedDecimal());
}

} // namespace
