/*
 * Builds a store from a result's description, then parses the text of each field into its column.
 * The constructor fixes one Kind per column, and read() picks the parser by it, so read() can be
 * called for one result after another, even with a single row in each. With a receiver, the store
 * is handed over at the start and rows are published in batches; without one, the rows are
 * published once and take() returns the store.
 */
#include "platform/db/detail/pgrows.h"

#include "platform/db/detail/rowsreceiver.h"

#include <QByteArray>

#include <libpq-fe.h>

#include <charconv>
#include <memory>
#include <new>
#include <string_view>

namespace db::detail {

namespace {

// Type numbers of the server's built-in types (pg_type.oid), fixed since long ago.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kNumeric = 1700,
};

constexpr int kRowsPerBatch = 1024;

// The scale of a numeric column from its type modifier; 0 when it was declared without one.
int numericScale(int modifier)
{
    // The modifier is precision * 65536 + scale + 4. For numeric(10,2) it is 655366; less 4, its
    // low 16 bits give 2. A column without a modifier has -1 and gets 0.
    constexpr int kHeaderSize = 4;
    return modifier < kHeaderSize ? 0 : (modifier - kHeaderSize) & 0xffff;
}

// True when the whole of text is a number, then in number.
template <typename Number>
bool parsesWhole(std::string_view text, Number* number)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *number);
    // Both tests are needed: 12abc yields 12 without an error but stops early, and a number out of
    // range sets the error.
    return error == std::errc() && stop == end;
}

} // namespace

PgRows::PgRows(const pg_result* description, bool decimals, RowsReceiver* receiver)
    : m_owned(std::make_unique<RowStore>())
    , m_rows(m_owned.get())
    , m_receiver(receiver)
{
    const int columns = PQnfields(description);
    for (int index = 0; index < columns; ++index) {
        const QString name = QString::fromUtf8(PQfname(description, index));
        switch (PQftype(description, index)) {
        case kInt2:
            add(Column(name, DataType::SmallInt), Kind::Integer);
            break;
        case kInt4:
        case kInt8:
        case kOid:
            add(Column(name, DataType::Integer), Kind::Integer);
            break;
        case kBool:
            add(Column(name, DataType::Integer), Kind::Boolean);
            break;
        case kFloat4:
        case kFloat8:
            add(Column(name, DataType::Float), Kind::Real);
            break;
        case kNumeric: {
            const int scale = numericScale(PQfmod(description, index));
            // A scale of 0, whether declared or missing, gives Float even when decimals are asked
            // for.
            Column column(name, decimals && scale > 0 ? DataType::Decimal : DataType::Float);
            column.setScale(scale);
            add(std::move(column), Kind::Real);
            break;
        }
        case kDate:
        case kTimestamp:
            add(Column(name, DataType::DateTime), Kind::DateTime);
            break;
        case kBytea:
            add(Column(name, DataType::Blob), Kind::Bytes);
            break;
        default:
            // Texts, and every other type in its text form.
            add(Column(name, DataType::Text), Kind::Text);
            break;
        }
    }
    // Comes after the loop so the receiver gets a store with all its columns. m_rows still points
    // to that store, so the receiver must keep it alive while rows are read.
    if (m_receiver != nullptr)
        m_receiver->begin(std::move(m_owned));
}

// Column and kind are added together because read() uses one index for both.
void PgRows::add(Column column, Kind kind)
{
    m_rows->addColumn(std::move(column));
    m_kinds.push_back(kind);
}

// Publishes the last, partly filled batch first. With a receiver the returned pointer is null,
// since the constructor moved the store away.
std::unique_ptr<RowStore> PgRows::take()
{
    publish();
    return std::move(m_owned);
}

void PgRows::publish()
{
    // The store publishes before the receiver is told, so the rows are there when it looks.
    m_rows->publish();
    m_unpublished = 0;
    if (m_receiver != nullptr)
        m_receiver->published();
}

void PgRows::read(const pg_result* result)
{
    const int rows = PQntuples(result);
    const int columns = static_cast<int>(m_kinds.size());
    for (int row = 0; row < rows; ++row) {
        for (int index = 0; index < columns; ++index) {
            Column& column = m_rows->column(index);
            if (PQgetisnull(result, row, index)) {
                column.appendNull();
                continue;
            }
            const char* text = PQgetvalue(result, row, index);
            const std::string_view value(text, static_cast<std::size_t>(PQgetlength(result, row, index)));
            switch (m_kinds[index]) {
            case Kind::Integer:
                // A value that does not parse is kept as text; the column then turns to variants
                // or, once fixed, holds it apart.
                if (std::int64_t number = 0; parsesWhole(value, &number))
                    column.appendInteger(number);
                else
                    column.appendText(value);
                break;
            case Kind::Boolean:
                column.appendInteger(value == "t" ? 1 : 0);
                break;
            case Kind::Real:
                if (double number = 0.0; parsesWhole(value, &number))
                    column.appendFloat(number);
                else
                    column.appendText(value);
                break;
            // Date-times go in as text too, as the column parses ISO dates itself and keeps
            // others, such as infinity, as text.
            case Kind::DateTime:
            case Kind::Text:
                column.appendText(value);
                break;
            case Kind::Bytes: {
                // The decoded bytes may contain zeros, so their length comes from size. The buffer
                // belongs to libpq and has to go back through PQfreemem, also when an append
                // throws.
                std::size_t size = 0;
                const std::unique_ptr<unsigned char, decltype(&PQfreemem)> bytes(
                    PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size), &PQfreemem);
                if (!bytes)
                    throw std::bad_alloc();
                column.appendBlob(
                    QByteArray(reinterpret_cast<const char*>(bytes.get()), static_cast<qsizetype>(size)));
                break;
            }
            }
        }
        // A plain read publishes once, in take(): a column's type may still widen until then.
        if (++m_unpublished == kRowsPerBatch && m_receiver != nullptr)
            publish();
    }
}

} // namespace db::detail
