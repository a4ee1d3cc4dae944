/*
 * Checks framework::orderByColumn, which takes an SQL text as a list of lines and a field name and
 * returns the text ordered by that field. Comment markers in the text show where the ordering
 * region starts. A table of cases covers texts with and without markers, and a separate test
 * covers calling the function on its own result.
 */
#include "framework/orderbycolumn.h"

#include <gtest/gtest.h>

namespace {

struct OrderCase
{
    // Becomes part of the test's name, so it must be unique in the table and may hold only
    // letters, digits and underscores.
    const char* name;
    QStringList lines;
    // Given without quotes. The result puts it in double quotes and doubles a quote inside it: A"B
    // becomes "A""B".
    QString field;
    QStringList expected;
};

class OrderByColumnTest : public ::testing::TestWithParam<OrderCase>
{};

TEST_P(OrderByColumnTest, RewritesTheOrderingRegion)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(framework::orderByColumn(c.lines, c.field), c.expected);
}

// The markers are matched with their exact case; the table has a lower-case one that counts as
// ordinary text.
const QString kWhere = "/* Clausula WHERE */";
const QString kOrder = "/* Clausula ORDER BY */";

// Without an order marker, both markers and the ordering are appended, even if a where marker is
// already there. With one, the text is replaced from the line of the last marker to the end. In
// LastMarkerCountsAndMayShareItsLine the markers are on the second and fifth lines: the first four
// lines stay, including "ORDER BY 1", while the fifth, with its "ORDER BY Y" in front of the
// marker, and the sixth give way to a bare marker and the new ordering.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderByColumnTest,
    ::testing::Values(OrderCase{"WithoutMarkers",
                                {"SELECT CODIGO, NOME", "FROM CLIENTE"},
                                "NOME",
                                {"SELECT CODIGO, NOME", "FROM CLIENTE", kWhere, kOrder, "ORDER BY \"NOME\""}},
                      OrderCase{"TrailingOrderingIsReplaced",
                                {"SELECT * FROM (", "SELECT CODIGO FROM LOTE", ") X", kWhere, "WHERE 1 = 1",
                                 kOrder, "ORDER BY \"CODIGO\""},
                                "DESCRICAO",
                                {"SELECT * FROM (", "SELECT CODIGO FROM LOTE", ") X", kWhere, "WHERE 1 = 1",
                                 kOrder, "ORDER BY \"DESCRICAO\""}},
                      OrderCase{"QuoteInTheFieldNameIsDoubled",
                                {"SELECT 1 AS \"A\"\"B\" FROM DUAL"},
                                "A\"B",
                                {"SELECT 1 AS \"A\"\"B\" FROM DUAL", kWhere, kOrder, "ORDER BY \"A\"\"B\""}},
                      OrderCase{"LastMarkerCountsAndMayShareItsLine",
                                {"SELECT X FROM T", "  " + kOrder + " -- antigo", "SELECT Y", "ORDER BY 1",
                                 "ORDER BY Y " + kOrder, "ORDER BY \"Y\""},
                                "X",
                                {"SELECT X FROM T", "  " + kOrder + " -- antigo", "SELECT Y", "ORDER BY 1",
                                 kOrder, "ORDER BY \"X\""}},
                      OrderCase{"WhereMarkerAloneStillGetsAnother",
                                {"SELECT X FROM T", kWhere},
                                "X",
                                {"SELECT X FROM T", kWhere, kWhere, kOrder, "ORDER BY \"X\""}},
                      OrderCase{
                          "MarkerIsMatchedWithItsCase",
                          {"SELECT X FROM T", "/* clausula order by */"},
                          "X",
                          {"SELECT X FROM T", "/* clausula order by */", kWhere, kOrder, "ORDER BY \"X\""}},
                      OrderCase{"EmptyText", {}, "X", {kWhere, kOrder, "ORDER BY \"X\""}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The first call adds the markers; the second must find them and replace its own ordering rather
// than append another.
TEST(OrderByColumnRepeatTest, ClickingTheSameTitleAgainGivesTheSameText)
{
    const QStringList once = framework::orderByColumn({"SELECT A FROM T"}, "A");
    EXPECT_EQ(framework::orderByColumn(once, "A"), once);
}

} // namespace
