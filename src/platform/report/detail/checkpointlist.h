#pragma once

#include "checkpoint.h"

#include <memory>
#include <mutex>
#include <vector>

namespace report::detail {

// The checkpoints of the pages counted so far, one a page, and whether the count has ended:
// written by the generator that counts, read meanwhile by generators of copies that build
// counted pages on other threads.
class CheckpointList
{
public:
    // Drops every checkpoint and opens the list for a new count.
    void clear();
    void append(Checkpoint checkpoint);
    // The count has ended: no checkpoint follows.
    void close();
    bool isClosed() const;
    int size() const;
    // Shared, so a reader keeps it through a clear() on the counting thread. Throws
    // std::out_of_range for a page not counted, std::logic_error for one forgotten.
    std::shared_ptr<const Checkpoint> at(int index) const;
    // What the count's look-aheads answered on a counted page; none for a forgotten page.
    void setLookAheads(int index, const LookAheads& answers);
    LookAheads lookAheads(int index) const;
    // Drops the checkpoint of a page that will not be built again; it still counts.
    void forget(int index);
    bool isForgotten(int index) const;
    // The page at `index` can be built: the checkpoint after it exists, or the count has
    // ended with it.
    bool canBuild(int index) const;
    // Bytes held by the checkpoints.
    size_t bytes() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<const Checkpoint>> m_checkpoints;
    bool m_closed = false;
};

} // namespace report::detail
