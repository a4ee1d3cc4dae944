#include "platform/db/detail/column.h"
#include "platform/db/detail/textpool.h"

#include <gtest/gtest.h>

namespace {

using db::DataType;
using db::detail::Column;
using db::detail::TextPool;

TEST(TextPoolTest, RepeatedTextsAreStoredOnce)
{
    TextPool pool;
    QList<std::uint32_t> ids;
    for (int i = 0; i < 10000; ++i)
        ids.append(pool.intern(std::to_string(i % 100)));
    EXPECT_EQ(pool.count(), 100u);
    EXPECT_EQ(ids[0], ids[100]);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(pool.text(ids[42]), QStringLiteral("42"));
    EXPECT_EQ(pool.intern(""), pool.intern(std::string_view()));
}

TEST(ColumnTest, UndeclaredColumnTakesTheTypeOfItsFirstValue)
{
    Column column(QStringLiteral("x"), DataType::Other, false);
    column.appendNull();
    column.appendText("abc");
    column.appendNull();
    EXPECT_EQ(column.type(), DataType::Text);
    EXPECT_EQ(column.storage(), Column::Storage::Texts);
    EXPECT_TRUE(column.isNull(0));
    EXPECT_EQ(column.value(1), QVariant(QStringLiteral("abc")));
    EXPECT_TRUE(column.isNull(2));
}

TEST(ColumnTest, IntegersWidenToFloatsAndOddValuesFallBackToVariants)
{
    Column column(QStringLiteral("n"), DataType::Integer);
    column.appendInteger(1);
    column.appendNull();
    column.appendFloat(2.5);
    EXPECT_EQ(column.type(), DataType::Float);
    EXPECT_EQ(column.storage(), Column::Storage::Words);
    EXPECT_EQ(column.value(0), QVariant(1.0));
    EXPECT_TRUE(column.isNull(1));
    column.appendText("n/a");
    EXPECT_EQ(column.storage(), Column::Storage::Variants);
    EXPECT_EQ(column.value(2), QVariant(2.5));
    EXPECT_EQ(column.value(3), QVariant(QStringLiteral("n/a")));
    EXPECT_TRUE(column.isNull(1));
}

TEST(ColumnTest, DateTimeColumnReadsIsoTexts)
{
    const std::pair<const char *, QDateTime> cases[] = {
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2024-02-29 23:59", QDateTime(QDate(2024, 2, 29), QTime(23, 59))},
        {"2024-02-29T23:59:58", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))},
        {"2024-02-29 23:59:58.125", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 125))},
    };
    Column column(QStringLiteral("d"), DataType::DateTime);
    for (const auto &[text, expected] : cases) {
        column.appendText(text);
        EXPECT_EQ(column.value(column.size() - 1), QVariant(expected)) << text;
    }
    EXPECT_EQ(column.storage(), Column::Storage::Words);
    for (const char *text : {"2023-02-29", "2024-13-01", "2024-01-01 25:00", "2024-01-01x", "05/03/2024"}) {
        Column odd(QStringLiteral("d"), DataType::DateTime);
        odd.appendText(text);
        EXPECT_EQ(odd.value(0), QVariant(QString::fromLatin1(text))) << text;
    }
}

} // namespace
