/*
 * Checks that column values survive compact storage unchanged, first for a single encoded chunk of
 * 64-bit words and then for a whole store of typed columns. Expected values are computed from the
 * row number, so writing and checking use the same small functions and no second copy of the data
 * is needed. Row counts are set just past a multiple of the chunk size, so that full chunks and a
 * part-filled tail are both read. The last test shares one store between a writer and two readers,
 * where a row may be read only after a publish has covered it.
 */
#include "platform/db/detail/rowstore.h"
#include "platform/db/detail/wordchunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace {

using db::DataType;
using db::detail::Column;
using db::detail::RowStore;
using db::detail::WordChunk;
using Kind = WordChunk::Kind;

constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

// Copies the bytes of a double into an integer of the same size, because chunks hold floats as
// plain 64-bit words. A numeric cast would turn 2.5 into 2 and lose the value.
std::int64_t bitsOf(double value)
{
    std::int64_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

struct ShapeCase
{
    const char* name;
    // The word expected at a row. It must depend on the row alone, as it is called once to fill
    // the chunk and again to check it.
    std::function<std::int64_t(int)> word;
    Kind kind;
};

// Each shape is encoded as the cheapest form that holds it, with and without nulls among
// its rows, and every word and null reads back.
TEST(WordChunkTest, EveryShapeReadsBackFromItsCheapestForm)
{
    // The shapes differ in what makes them cheap. 1000 + row % 200 stays within 1000 to 1199, so a
    // small offset from a base is enough. (row * 7 % 13) * 1000003 has just 13 values but reaches
    // 12000036, so an index into a list of values is smaller than an offset. A thousand distinct
    // values no longer fit an 8-bit index and need the 16-bit one.
    const ShapeCase cases[] = {
        {"constant", [](int) { return 42; }, Kind::Constant},
        {"runs", [](int row) { return (row / 700) * 1000003; }, Kind::Runs},
        {"few distinct", [](int row) { return (row * 7 % 13) * 1000003; }, Kind::Dictionary8},
        {"a thousand distinct", [](int row) { return (row * 7919 % 1000) * 1000000000000; },
         Kind::Dictionary16},
        {"small range", [](int row) { return 1000 + row % 200; }, Kind::Frame8},
        {"negatives", [](int row) { return -3 * row; }, Kind::Frame16},
        {"wide", [](int row) { return std::int64_t(row) * 100000 - 5; }, Kind::Frame32},
        {"int64 extremes", [](int row) { return row % 2 != 0 ? int64Max - row : int64Min + row; }, Kind::Raw},
        {"floats", [](int row) { return bitsOf(std::sqrt(row + 2.0)); }, Kind::Raw},
        {"weights", [](int row) { return bitsOf((row % 3000 + 1) / 1000.0); }, Kind::Decimal},
        {"negative prices", [](int row) { return bitsOf(-0.25 * row - 1e9); }, Kind::Decimal},
    };
    for (const ShapeCase& c : cases) {
        // 0 stands for no nulls. With 97, the rows 3, 100, 197 and so on are null.
        for (const int nullEvery : {0, 97}) {
            std::vector<std::int64_t> words(WordChunk::rows);
            std::uint64_t nulls[WordChunk::nullWords] = {};
            for (int row = 0; row < WordChunk::rows; ++row) {
                const bool null = nullEvery != 0 && row % nullEvery == 3;
                // A null row carries the word 0, which for most shapes is foreign to the pattern.
                // The expected kind must come out all the same, so nulls may not spoil the choice
                // of form.
                words[row] = null ? 0 : c.word(row);
                // One bit for each row, 64 to a word: row 100 sets bit 36 of word 1, since 100 >>
                // 6 is 1 and 100 & 63 is 36.
                if (null)
                    nulls[row >> 6] |= std::uint64_t(1) << (row & 63);
            }
            // A chunk without nulls is passed a null pointer, not a bitmap of zeros.
            const auto chunk = WordChunk::encode(words.data(), nullEvery != 0 ? nulls : nullptr,
                                                 WordChunk::rows);
            EXPECT_EQ(chunk->kind(), c.kind) << c.name << " nulls every " << nullEvery;
            for (int row = 0; row < WordChunk::rows; ++row) {
                const bool null = nullEvery != 0 && row % nullEvery == 3;
                ASSERT_EQ(chunk->isNull(row), null) << c.name << " row " << row;
                // The word of a null row is not compared, as its content carries no meaning.
                if (!null) {
                    ASSERT_EQ(chunk->word(row), c.word(row)) << c.name << " row " << row;
                }
            }
        }
    }
}

// A column of the given type and the value of each of its rows.
struct ColumnCase
{
    const char* name;
    DataType type;
    std::function<QVariant(int)> value;
};

// Picks the append call by the type held in the variant, not by the column's type, so a test can
// also hand a column a value of a foreign type. An invalid variant, as made by QVariant(), counts
// as null.
void append(Column& column, const QVariant& value)
{
    if (value.isNull())
        return column.appendNull();
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
        return column.appendInteger(value.toLongLong());
    case QMetaType::Double:
        return column.appendFloat(value.toDouble());
    default: {
        // Dates go in as ISO text, such as 2026-01-01T00:00:00. That form drops milliseconds, so
        // the date cases use whole seconds; otherwise they would not read back equal.
        const QByteArray utf8 = value.metaType().id() == QMetaType::QDateTime
                                    ? value.toDateTime().toString(Qt::ISODate).toUtf8()
                                    : value.toString().toUtf8();
        return column.appendText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    }
}

std::vector<ColumnCase> columnCases()
{
    const QDateTime day(QDate(2026, 1, 1), QTime(0, 0));
    return {
        {"codes", DataType::Integer, [](int row) { return QVariant(qint64(row / 300)); }},
        {"negative and wide", DataType::Integer, [](int row) { return QVariant(qint64(row) * -987654321); }},
        {"int64 extremes", DataType::Integer,
         [](int row) {
             // Rows 0, 1 and 2 give the smallest integer, the largest less 1, and 0, so
             // neighbouring rows lie further apart than a signed 64-bit difference can express.
             return QVariant(qint64(row % 3 == 0 ? int64Min + row : row % 3 == 1 ? int64Max - row : 0));
         }},
        {"floats", DataType::Float, [](int row) { return QVariant(row % 40 * 0.5); }},
        {"weights", DataType::Float, [](int row) { return QVariant(row % 7000 / 1000.0 - 1); }},
        {"dates", DataType::DateTime, [day](int row) { return QVariant(day.addDays(row / 500)); }},
        {"times", DataType::DateTime, [day](int row) { return QVariant(day.addSecs(row * 61)); }},
        {"repeating texts", DataType::Text,
         [](int row) { return QVariant(QStringLiteral("lote %1").arg(row % 50)); }},
        {"distinct texts", DataType::Text,
         [](int row) { return QVariant(QStringLiteral("caixa %1").arg(row)); }},
        {"some long texts", DataType::Text,
         [](int row) {
             // The character U+00E1 takes two bytes in UTF-8, so the long texts exceed 40000
             // bytes. Their lengths vary too: row 0 has 20000 characters, row 1000 has 20001 and
             // row 2000 has 20002.
             return QVariant(row % 1000 == 0 ? QString(20000 + row % 3, QChar(0xe1))
                                             : QStringLiteral("curto"));
         }},
    };
}

// Used for both appending and checking, so the two agree on which rows are null. With nullEvery at
// 89 these are rows 5, 94, 183 and so on; 0 gives no nulls and also avoids a remainder by zero.
QVariant expectedAt(const ColumnCase& c, int row, int nullEvery)
{
    return nullEvery != 0 && row % nullEvery == 5 ? QVariant() : c.value(row);
}

// Whole chunks and a part-filled one read back value for value, published half-way.
TEST(RowStoreTest, EveryColumnShapeReadsBackValueForValue)
{
    // One full chunk and 1234 rows of a second, which stays part-filled.
    const int rows = WordChunk::rows + 1234;
    for (const ColumnCase& c : columnCases()) {
        for (const int nullEvery : {0, 89}) {
            RowStore store;
            store.addColumn(Column(QStringLiteral("c"), c.type));
            Column& column = store.column(0);
            for (int row = 0; row < rows; ++row) {
                append(column, expectedAt(c, row, nullEvery));
                // The only publish in this test. The later rows are read back unpublished, which
                // works here because the same thread wrote them.
                if (row == WordChunk::rows / 2)
                    store.publish();
            }
            ASSERT_TRUE(column.holdsOnlyItsType()) << c.name;
            for (int row = 0; row < rows; ++row) {
                const QVariant expected = expectedAt(c, row, nullEvery);
                ASSERT_EQ(column.isNull(row), expected.isNull()) << c.name << " row " << row;
                ASSERT_EQ(column.value(row), expected) << c.name << " row " << row;
            }
        }
    }
}

// Once published, a value of another type is kept as it came, the rows around it keep theirs,
// and the column's type stays; before, the column changes type as it always did.
TEST(RowStoreTest, AValueOfAnotherTypeAfterPublishingIsKeptApart)
{
    RowStore store;
    store.addColumn(Column(QStringLiteral("n"), DataType::Integer));
    Column& column = store.column(0);
    // The two foreign values land at index rows and rows + 1, inside the second chunk and behind
    // integers that are already published.
    const int rows = WordChunk::rows + 100;
    const auto integer = [](int row) { return QVariant(qint64(row) * 3); };
    for (int row = 0; row < rows; ++row)
        column.appendInteger(row * 3);
    store.publish();
    column.appendFloat(2.5);
    column.appendText("n/a");
    // Goes on past the end of the second chunk, so that the chunk holding the foreign values is
    // filled and not just its open tail.
    for (int row = rows + 2; row < WordChunk::rows * 2 + 10; ++row)
        column.appendInteger(row * 3);
    store.publish();
    EXPECT_EQ(column.type(), DataType::Integer);
    EXPECT_FALSE(column.holdsOnlyItsType());
    EXPECT_EQ(column.value(rows), QVariant(2.5));
    // The typed read must find the value kept apart as well, not only the read through a variant.
    EXPECT_EQ(column.real(rows), 2.5);
    EXPECT_EQ(column.value(rows + 1), QVariant(QStringLiteral("n/a")));
    for (int row = 0; row < store.readyRows(); ++row) {
        if (row != rows && row != rows + 1) {
            ASSERT_EQ(column.value(row), integer(row)) << row;
        }
    }

    // A copy has all its rows ready at once, without a publish of its own, and carries the two
    // foreign values along.
    const RowStore copy(store);
    EXPECT_EQ(copy.readyRows(), store.rowCount());
    for (int row = 0; row < store.rowCount(); ++row)
        ASSERT_EQ(copy.column(0).value(row), column.value(row)) << row;
}

// One thread appends and publishes in batches while readers read every published row, over
// and over, and compare it with what was appended.
TEST(RowStoreTest, ReadersSeePublishedRowsWhileTheStoreGrows)
{
    const std::vector<ColumnCase> cases = columnCases();
    const int rows = 2 * WordChunk::rows + 500;
    const int nullEvery = 31;
    RowStore store;
    for (const ColumnCase& c : cases)
        store.addColumn(Column(QString::fromLatin1(c.name), c.type));
    // Nulls until after the first publish, then integers; and integers with a few texts.
    store.addColumn(Column(QStringLiteral("undeclared"), DataType::Other, false));
    // All columns are added before the threads start; from then on the writer only appends to
    // them.
    store.addColumn(Column(QStringLiteral("mixed"), DataType::Integer));
    const int undeclared = static_cast<int>(cases.size());
    // The first publish comes at row 50, when this column holds nothing but nulls. Integers begin
    // at row 100, so the column learns its type only after readers can already see it.
    const auto undeclaredValue = [](int row) { return row < 100 ? QVariant() : QVariant(qint64(row)); };
    const auto mixedValue = [](int row) {
        // The bound keeps row 0 an integer. The first text therefore comes at row 1000, well after
        // the first publish at row 50.
        return row > 100 && row % 1000 == 0 ? QVariant(QStringLiteral("x")) : QVariant(qint64(row));
    };

    std::thread writer([&] {
        for (int row = 0; row < rows; ++row) {
            for (std::size_t i = 0; i < cases.size(); ++i)
                append(store.column(static_cast<int>(i)), expectedAt(cases[i], row, nullEvery));
            append(store.column(undeclared), undeclaredValue(row));
            append(store.column(undeclared + 1), mixedValue(row));
            // Publishes after rows 50, 750, 1450 and so on, once all columns have received the
            // row. A publish between columns would offer readers a row that some columns lack.
            if (row % 700 == 50)
                store.publish();
        }
        // Covers the rows after the last batch. Without it readyRows would stay below the total
        // and the readers would wait forever.
        store.publish();
    });
    // A failed ASSERT returns from this lambda only, so a reader carries on with the next row and
    // its thread still ends and can be joined.
    const auto check = [&](int row) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            ASSERT_EQ(store.column(static_cast<int>(i)).value(row), expectedAt(cases[i], row, nullEvery))
                << cases[i].name << " row " << row;
        }
        ASSERT_EQ(store.column(undeclared).value(row), undeclaredValue(row)) << row;
        ASSERT_EQ(store.column(undeclared + 1).value(row), mixedValue(row)) << row;
    };
    // Each pass reads the new rows and a stretch before them, which may meanwhile have been
    // sealed into a chunk; the last pass reads every row.
    const auto reader = [&] {
        int seen = 0;
        while (seen < rows) {
            // Read once for each pass and used as the upper bound, so the pass never touches a row
            // published later.
            const int ready = store.readyRows();
            if (ready == seen) {
                std::this_thread::yield();
                continue;
            }
            // Steps back 2000 rows: with 2851 rows seen, the next pass starts again at row 851.
            for (int row = std::max(0, seen - 2000); row < ready; ++row)
                check(row);
            seen = ready;
        }
        for (int row = 0; row < rows; ++row)
            check(row);
    };
    // Two readers run at once, so reads are tested against each other as well as against the
    // writer.
    std::thread first(reader);
    std::thread second(reader);
    writer.join();
    first.join();
    second.join();
}

} // namespace
