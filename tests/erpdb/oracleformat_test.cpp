/*
 * Pins the number and date conversions of erpdb::oracleformat with literal inputs and outputs,
 * without a database. Text that cannot be converted has two outcomes that callers must tell apart:
 * an empty optional, or a thrown ConversionError. The number masks run as a table of cases, and
 * the date tests compare through isoText, so they depend on parseIsoDate and isoText agreeing.
 */
#include "erpdb/oracleformat.h"

#include <gtest/gtest.h>

namespace erpdb::oracleformat {
namespace {

TEST(ToNumber, ReadsDigitsSignAndPoint)
{
    EXPECT_EQ(toNumber("12")->integer, 12);
    // Blanks around the number are dropped and the sign is kept.
    EXPECT_TRUE(toNumber(" -7 ")->isInteger);
    EXPECT_EQ(toNumber(" -7 ")->integer, -7);
    EXPECT_DOUBLE_EQ(toNumber("2.5")->real, 2.5);
    // Being an integer goes by the value, not by the absence of a point.
    EXPECT_TRUE(toNumber("3.0")->isInteger);
    // Empty and blank text give no value instead of throwing.
    EXPECT_FALSE(toNumber("").has_value());
    EXPECT_FALSE(toNumber("   ").has_value());
}

TEST(ToNumber, RefusesAnythingButDigits)
{
    // A blank inside the digits is refused, although blanks around them are accepted, and so is a
    // comma as the decimal sign.
    for (const char* text : {"12a", "abc", "1.2.3", "-", ".", "1 2", "1,5", "0x10"})
        EXPECT_THROW(toNumber(text), ConversionError) << text;
}

struct NumberMaskCase
{
    double value;
    const char* mask;
    const char* expected;
};

class FormatNumberMask : public testing::TestWithParam<NumberMaskCase>
{};

TEST_P(FormatNumberMask, FormatsLikeTheFirmsDatabase)
{
    EXPECT_EQ(formatNumber(GetParam().value, GetParam().mask), GetParam().expected);
}

// The masks reserve a leading place for the sign, so 7 under "09" is " 07" and -3 is "-03". A
// value too wide fills that whole width: 100 under "09" gives three "#". FM drops the padding but
// keeps the zeros the mask demands.
INSTANTIATE_TEST_SUITE_P(Masks, FormatNumberMask,
                         testing::Values(NumberMaskCase{1, "09", " 01"}, NumberMaskCase{7, "09", " 07"},
                                         NumberMaskCase{0, "09", " 00"}, NumberMaskCase{99, "09", " 99"},
                                         NumberMaskCase{100, "09", "###"}, NumberMaskCase{-3, "09", "-03"},
                                         NumberMaskCase{5, "999", "   5"}, NumberMaskCase{0, "999", "   0"},
                                         NumberMaskCase{1.456, "990.00", "   1.46"},
                                         NumberMaskCase{12, "FM0999", "0012"}));

TEST(FormatNumber, ShortestText)
{
    EXPECT_EQ(formatNumber(12.0), "12");
    EXPECT_EQ(formatNumber(0.1), "0.1");
    EXPECT_EQ(formatNumber(-2.5), "-2.5");
}

TEST(Dates, IsoTextDropsMidnight)
{
    EXPECT_EQ(isoText(*parseIsoDate("2026-03-01")), "2026-03-01");
    EXPECT_EQ(isoText(*parseIsoDate("2026-03-01 00:00:00")), "2026-03-01");
    EXPECT_EQ(isoText(*parseIsoDate("2026-03-01T23:59:07")), "2026-03-01 23:59:07");
    EXPECT_FALSE(parseIsoDate("2026-02-30").has_value());
    EXPECT_FALSE(parseIsoDate("01/03/2026").has_value());
    EXPECT_FALSE(parseIsoDate("12").has_value());
}

TEST(Dates, FormatMasks)
{
    const DateTime d = *parseIsoDate("2026-03-01 14:05:09");
    EXPECT_EQ(formatDate(d, "dd/mm/yyyy"), "01/03/2026");
    EXPECT_EQ(formatDate(d, "DD/MM/YYYY HH24:MI:SS"), "01/03/2026 14:05:09");
    // Without the 24 suffix the hour runs on a twelve-hour clock, so 14 becomes 02.
    EXPECT_EQ(formatDate(d, "yymmdd hh"), "260301 02");
}

TEST(Dates, ParseWithMask)
{
    EXPECT_EQ(isoText(parseDate("15/12/2026", "dd/mm/yyyy")), "2026-12-15");
    EXPECT_EQ(isoText(parseDate("1/2/2024", "dd/mm/yyyy")), "2024-02-01");
    EXPECT_EQ(isoText(parseDate("29/02/2024 23:10:00", "dd/mm/yyyy hh24:mi:ss")), "2024-02-29 23:10:00");
    // The year 2023 has no 29 February; a missing year and trailing text are refused as well.
    for (const char* bad : {"29/02/2023", "32/01/2024", "01/13/2024", "aa/01/2024", "01/01", "01/01/2024x"})
        EXPECT_THROW(parseDate(bad, "dd/mm/yyyy"), ConversionError) << bad;
}

} // namespace
} // namespace erpdb::oracleformat
