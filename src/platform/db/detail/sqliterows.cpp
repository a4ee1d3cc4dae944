#include "platform/db/detail/sqliterows.h"

#include "platform/db/detail/rowsreceiver.h"
#include "platform/db/detail/rowstore.h"

#include <QByteArray>
#include <QThread>

#include <sqlite3.h>

#include <utility>

namespace db::detail {

namespace {

constexpr int kRowsPerBatch = 1024;
// Batches read before the other thread starts: a short result is added where it is read.
constexpr int kBatchesInline = 4;
// Batches between the two threads: enough to ride out a slow stretch of either.
constexpr std::size_t kBatchesInFlight = 4;

} // namespace

SqliteRows::SqliteRows(RowStore& rows, RowsReceiver* receiver)
    : m_rows(rows)
    , m_receiver(receiver)
    , m_columns(rows.columnCount())
{
    for (int index = 0; index < m_columns; ++index) {
        const Column& column = rows.column(index);
        const bool undecided = column.storage() == Column::Storage::Undecided;
        m_undecided.push_back(undecided);
        m_asText.push_back(!undecided && column.type() == DataType::Text);
    }
    m_batch = freshBatch();
}

SqliteRows::~SqliteRows() = default;

// One column call per value: each sqlite3_column_* call enters the connection's mutex, while
// the sqlite3_value_* calls on its result do not.
void SqliteRows::read(sqlite3_stmt* statement)
{
    Batch& batch = *m_batch;
    for (int index = 0; index < m_columns; ++index) {
        sqlite3_value* value = sqlite3_column_value(statement, index);
        Value read;
        read.type = sqlite3_value_type(value);
        if (read.type != SQLITE_NULL && m_undecided[index]) {
            // The first value decides the column's type, and with it how later ones are read.
            m_undecided[index] = false;
            m_asText[index] = read.type == SQLITE_TEXT;
        }
        if (read.type == SQLITE_TEXT
            || (read.type != SQLITE_NULL && read.type != SQLITE_BLOB && m_asText[index])) {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            read.type = SQLITE_TEXT;
            read.offset = batch.bytes.size();
            read.size = static_cast<std::size_t>(sqlite3_value_bytes(value));
            batch.bytes.append(text, read.size);
        } else if (read.type == SQLITE_INTEGER) {
            read.integer = sqlite3_value_int64(value);
        } else if (read.type == SQLITE_FLOAT) {
            read.real = sqlite3_value_double(value);
        } else if (read.type == SQLITE_BLOB) {
            read.offset = batch.bytes.size();
            read.size = static_cast<std::size_t>(sqlite3_value_bytes(value));
            if (read.size > 0)
                batch.bytes.append(static_cast<const char*>(sqlite3_value_blob(value)), read.size);
        }
        batch.values.push_back(read);
    }
    if (++batch.rows == kRowsPerBatch)
        hand(std::exchange(m_batch, freshBatch()));
}

void SqliteRows::finish()
{
    if (m_batch->rows > 0)
        hand(std::move(m_batch));
    if (!m_adder)
        return;
    m_adder->finish();
    m_adder.reset();
}

void SqliteRows::hand(std::shared_ptr<Batch> batch)
{
    if (!m_adder && (++m_batches <= kBatchesInline || QThread::idealThreadCount() < 2)) {
        add(*batch);
        m_spare.push_back(std::move(batch));
        return;
    }
    if (!m_adder) {
        exec::OrderedExecutor::Options options;
        options.threads = 1;
        options.window = kBatchesInFlight;
        // The store takes rows in order, one batch at a time.
        options.callerWorks = false;
        m_adder = std::make_unique<exec::OrderedExecutor>(std::move(options));
    }
    m_adder->submit([this, batch](int) { add(*batch); }, [this, batch] { m_spare.push_back(batch); });
}

void SqliteRows::add(const Batch& batch)
{
    const Value* value = batch.values.data();
    for (int row = 0; row < batch.rows; ++row) {
        for (int index = 0; index < m_columns; ++index, ++value) {
            Column& column = m_rows.column(index);
            switch (value->type) {
            case SQLITE_NULL:
                column.appendNull();
                break;
            case SQLITE_TEXT:
                column.appendText(std::string_view(batch.bytes.data() + value->offset, value->size));
                break;
            case SQLITE_INTEGER:
                column.appendInteger(value->integer);
                break;
            case SQLITE_FLOAT:
                column.appendFloat(value->real);
                break;
            default:
                column.appendBlob(QByteArray(batch.bytes.data() + value->offset, qsizetype(value->size)));
                break;
            }
        }
    }
    // A plain open publishes once, at the end: a column's type may still widen until then.
    if (m_receiver != nullptr) {
        m_rows.publish();
        m_receiver->published();
    }
}

std::shared_ptr<SqliteRows::Batch> SqliteRows::freshBatch()
{
    if (m_spare.empty())
        return std::make_shared<Batch>();
    std::shared_ptr<Batch> batch = std::move(m_spare.back());
    m_spare.pop_back();
    batch->values.clear();
    batch->bytes.clear();
    batch->rows = 0;
    return batch;
}

} // namespace db::detail
