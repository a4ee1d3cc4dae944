/*
 * Appends values to a column one at a time and reads them back, to show that rows stored earlier
 * stay correct when a later value changes the type or the storage. Numbers and dates are held as
 * words, texts go through a pool that hands out ids, and values that fit neither move the column
 * to variants. The pool is also tested alone, both while it shares repeated texts and after it has
 * given up looking for them. Comparing two rows directly must give the same answer as comparing
 * their values.
 */
#include "platform/db/detail/column.h"
#include "platform/db/detail/textpool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using db::DataType;
using db::detail::Column;
using db::detail::TextPool;

TEST(TextPoolTest, RepeatedTextsAreStoredOnce)
{
    TextPool pool;
    QList<std::uint32_t> ids;
    // i % 100 yields the texts "0" to "99" a hundred times over, so ids[0] and ids[100] both stand
    // for "0" and the pool counts 100.
    for (int i = 0; i < 10000; ++i)
        ids.append(pool.intern(std::to_string(i % 100)));
    EXPECT_EQ(pool.count(), 100u);
    EXPECT_EQ(ids[0], ids[100]);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(pool.text(ids[42]), QStringLiteral("42"));
    // A default string_view has a null data pointer; it must land on the same id as the empty
    // literal.
    EXPECT_EQ(pool.intern(""), pool.intern(std::string_view()));
}

TEST(TextPoolTest, MostlyUniqueTextsStopBeingLookedUp)
{
    TextPool pool;
    // Ids start at 1 and follow the order of arrival, so "box 0" gets 1 and "box 69999" gets
    // 70000. ASSERT stops at the first wrong id.
    for (int i = 0; i < 70000; ++i)
        ASSERT_EQ(pool.intern("box " + std::to_string(i)), std::uint32_t(i + 1));
    EXPECT_FALSE(pool.sharesRepeats());
    EXPECT_EQ(pool.text(1), QStringLiteral("box 0"));
    EXPECT_EQ(pool.text(70000), QStringLiteral("box 69999"));
    // With lookups stopped, a repeated text may get a new id, so the text behind the id is
    // compared and not the id itself.
    EXPECT_EQ(pool.text(pool.intern("box 5")), QStringLiteral("box 5"));
}

TEST(ColumnTest, EveryValueSurvivesGrowthAndWidening)
{
    Column column(QStringLiteral("n"), DataType::Integer);
    const int rows = 40000;
    // Rows 7, 1007, 2007 and so on are null. Row 30000 holds 2^40, too large for 32 bits, so the
    // small values, negatives and nulls before it have to survive the widening.
    for (int i = 0; i < rows; ++i) {
        if (i % 1000 == 7)
            column.appendNull();
        else
            column.appendInteger(i == 30000 ? (std::int64_t(1) << 40) : -i);
    }
    ASSERT_EQ(column.size(), rows);
    for (int i = 0; i < rows; ++i) {
        if (i % 1000 == 7) {
            EXPECT_TRUE(column.isNull(i)) << i;
            continue;
        }
        const std::int64_t expected = i == 30000 ? (std::int64_t(1) << 40) : -i;
        ASSERT_EQ(column.word(i), expected) << i;
        ASSERT_FALSE(column.isNull(i)) << i;
    }
}

TEST(ColumnTest, ADeclaredTypeHoldsOnlyWhileTheValuesFitIt)
{
    Column small(QStringLiteral("s"), DataType::SmallInt);
    small.appendInteger(3);
    // The declared type and the working type differ here: a SmallInt column works as Integer. The
    // 2.5 below fits neither, and the declared type moves to Float.
    EXPECT_EQ(small.declaredType(), DataType::SmallInt);
    EXPECT_EQ(small.type(), DataType::Integer);
    small.appendFloat(2.5);
    EXPECT_EQ(small.declaredType(), DataType::Float);

    Column decimal(QStringLiteral("d"), DataType::Decimal);
    decimal.setScale(2);
    // Both an integer and a fraction fit Decimal, so the declared type stays and the 12 reads as
    // 12.0.
    decimal.appendInteger(12);
    decimal.appendFloat(0.25);
    EXPECT_EQ(decimal.declaredType(), DataType::Decimal);
    EXPECT_EQ(decimal.real(0), 12.0);
    // A text cannot be a decimal, so the declaration is given up, yet the 0.25 in row 1 must still
    // read as before.
    decimal.appendText("n/a");
    EXPECT_EQ(decimal.declaredType(), DataType::Float);
    EXPECT_EQ(decimal.value(1), QVariant(0.25));
}

TEST(ColumnTest, ManyDistinctDatesReadBackInAnyOrder)
{
    Column column(QStringLiteral("d"), DataType::DateTime);
    const QDateTime start(QDate(2020, 1, 1), QTime(6, 30));
    // Steps of 3671 seconds (1 h 1 min 11 s) make each of the 5000 date-times distinct, spread
    // over about 212 days.
    const int rows = 5000;
    for (int i = 0; i < rows; ++i) {
        const QByteArray text = start.addSecs(i * 3671).toString(Qt::ISODate).toUtf8();
        column.appendText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
    // Reading backwards first and then every seventh row forwards shows that a row's result does
    // not depend on which row was read before it.
    for (int i = rows - 1; i >= 0; --i)
        ASSERT_EQ(column.dateTime(i), start.addSecs(i * 3671)) << i;
    for (int i = 0; i < rows; i += 7)
        ASSERT_EQ(column.dateTime(i), start.addSecs(i * 3671)) << i;
}

TEST(ColumnTest, UndeclaredColumnTakesTheTypeOfItsFirstValue)
{
    Column column(QStringLiteral("x"), DataType::Other, false);
    // A null says nothing about the type, so the column waits for "abc" to settle it, and row 0
    // must still read as null afterwards.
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
    // A float among integers converts the column but keeps it in words: the 1 in row 0 now reads
    // as 1.0, and the null stays null.
    column.appendFloat(2.5);
    EXPECT_EQ(column.type(), DataType::Float);
    EXPECT_EQ(column.storage(), Column::Storage::Words);
    EXPECT_EQ(column.value(0), QVariant(1.0));
    EXPECT_TRUE(column.isNull(1));
    // No word can hold this text beside the floats, so the whole column moves to variants and
    // carries the earlier rows along.
    column.appendText("n/a");
    EXPECT_EQ(column.storage(), Column::Storage::Variants);
    EXPECT_EQ(column.value(2), QVariant(2.5));
    EXPECT_EQ(column.value(3), QVariant(QStringLiteral("n/a")));
    EXPECT_TRUE(column.isNull(1));
}

TEST(ColumnTest, SameValueAgreesWithComparingTheValues)
{
    Column numbers(QStringLiteral("n"), DataType::Float);
    // Stored bits alone cannot decide equality: 0.0 and -0.0 differ in bits but are equal, while a
    // NaN is unequal even to itself.
    for (double value : {1.5, 1.5, 0.0, -0.0, std::nan(""), std::nan(""), 2.0})
        numbers.appendFloat(value);
    numbers.appendNull();
    numbers.appendNull();
    numbers.fix();
    // Added after fix(), this text is row 9 and gets compared with the number 1.5 in rows 0 and 1.
    numbers.appendText("1.5");

    Column integers(QStringLiteral("i"), DataType::Integer);
    for (std::int64_t value : {7, 7, -7})
        integers.appendInteger(value);
    integers.appendNull();
    integers.fix();
    integers.appendFloat(7.0);

    Column texts(QStringLiteral("t"), DataType::Text);
    texts.appendText("box 5");
    texts.appendText("box 5");
    texts.appendNull();
    // So many distinct texts that the pool stops looking for repeats: "box 5" again gets a
    // number of its own.
    for (int i = 0; i < 70000; ++i)
        texts.appendText("box " + std::to_string(i));
    texts.appendText("box 5");

    for (const Column* column : {&numbers, &integers, &texts}) {
        const int size = column->size();
        // The first eleven rows cover the two short columns, and the last two reach the end of the
        // long one. Rows beyond a column's size are skipped below.
        const int rows[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, size - 2, size - 1};
        for (int row : rows) {
            for (int other : rows) {
                if (row >= size || other >= size)
                    continue;
                EXPECT_EQ(column->sameValue(row, other), column->value(row) == column->value(other))
                    << column->name().toStdString() << " rows " << row << " and " << other;
            }
        }
    }
    // Rows 0 and 70003 hold the same text under different ids, so comparing ids alone would call
    // them different.
    EXPECT_TRUE(texts.sameValue(0, texts.size() - 1));
}

TEST(ColumnTest, DateTimeColumnReadsIsoTexts)
{
    // A missing time reads as midnight, missing seconds as zero, and the fraction .125 as 125
    // milliseconds.
    const std::pair<const char*, QDateTime> cases[] = {
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2024-02-29 23:59", QDateTime(QDate(2024, 2, 29), QTime(23, 59))},
        {"2024-02-29T23:59:58", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))},
        {"2024-02-29 23:59:58.125", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 125))},
    };
    Column column(QStringLiteral("d"), DataType::DateTime);
    for (const auto& [text, expected] : cases) {
        column.appendText(text);
        EXPECT_EQ(column.value(column.size() - 1), QVariant(expected)) << text;
    }
    EXPECT_EQ(column.storage(), Column::Storage::Words);
    // Each text breaks the format or the calendar in one way, such as 29 February in the non-leap
    // year 2023. It must come back unchanged as text, not as null or a shifted date.
    for (const char* text : {"2023-02-29", "2024-13-01", "2024-01-01 25:00", "2024-01-01x", "05/03/2024"}) {
        // A new column for each text keeps one misfit from changing how the next is stored.
        Column odd(QStringLiteral("d"), DataType::DateTime);
        odd.appendText(text);
        EXPECT_EQ(odd.value(0), QVariant(QString::fromLatin1(text))) << text;
    }
}

} // namespace
