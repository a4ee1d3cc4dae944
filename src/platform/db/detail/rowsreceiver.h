#pragma once

#include <memory>

namespace db::detail {

class RowStore;

// Takes the rows of a statement while they arrive, instead of at the end in an Outcome.
// Called on the thread that runs the statement, or on one that appends for it.
class RowsReceiver
{
public:
    virtual ~RowsReceiver() = default;

    // Takes the store of a result once its columns are known; the runner goes on appending to
    // it and publishing its rows. A later result with rows comes as another store.
    virtual void begin(std::unique_ptr<RowStore> rows) = 0;
    // More rows of the last store are published.
    virtual void published() = 0;
};

} // namespace db::detail
