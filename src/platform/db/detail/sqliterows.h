#pragma once

#include "platform/exec/orderedexecutor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace db::detail {

class RowStore;
class RowsReceiver;

// Reads the rows of a stepped statement into a store. The values are copied out of the
// statement a batch of rows at a time; once a result proves long, the batches are added to
// the store on a thread of their own while the statement steps on, so a long fetch costs
// little more than SQLite's own stepping. With a receiver, each batch added is published and
// told to it; the caller publishes otherwise.
class SqliteRows
{
public:
    explicit SqliteRows(RowStore& rows, RowsReceiver* receiver = nullptr);
    // Stops the other thread, if any, without waiting for the rows it still holds.
    ~SqliteRows();
    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

    // Takes the row the statement stands on; not after finish().
    void read(sqlite3_stmt* statement);
    // Every row taken is in the store and the other thread, if any, has ended; rethrows what
    // adding one threw.
    void finish();

private:
    // One value as SQLite gave it; a text's or blob's bytes lie in its batch.
    struct Value
    {
        int type = 0;
        std::int64_t integer = 0;
        double real = 0.0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct Batch
    {
        std::vector<Value> values;
        std::string bytes;
        int rows = 0;
    };

    void hand(std::shared_ptr<Batch> batch);
    void add(const Batch& batch);
    std::shared_ptr<Batch> freshBatch();

    RowStore& m_rows;
    RowsReceiver* m_receiver;
    const int m_columns;
    // Per column: whether a value that is not a text or blob is still read as text, as the
    // column will hold it (a text column, or one whose first value was a text).
    std::vector<bool> m_asText;
    std::vector<bool> m_undecided;
    std::shared_ptr<Batch> m_batch;
    int m_batches = 0;
    // Batches added to the store, for reuse; handed back on the reader's thread.
    std::vector<std::shared_ptr<Batch>> m_spare;
    // Adds the batches of a long result in order, on one thread of its own; made once a
    // result proves long.
    std::unique_ptr<exec::OrderedExecutor> m_adder;
};

} // namespace db::detail
