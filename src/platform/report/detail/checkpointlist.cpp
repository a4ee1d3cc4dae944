/*
 * Keeps one shared checkpoint per counted page behind a mutex. The counting side appends and
 * finally closes the list, while readers take shared pointers that outlive later changes to it.
 * Forgetting a page empties its slot but keeps the slot, so the indices of the other pages hold.
 * The look-ahead answers stored with a checkpoint are packed as bits.
 */
#include "checkpointlist.h"

#include <stdexcept>

namespace report::detail {

void CheckpointList::clear()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_checkpoints.clear();
    m_closed = false;
}

void CheckpointList::append(Checkpoint checkpoint)
{
    // Allocated before the lock is taken, so readers wait only for the push.
    auto shared = std::make_shared<const Checkpoint>(std::move(checkpoint));
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_checkpoints.push_back(std::move(shared));
}

void CheckpointList::close()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
}

bool CheckpointList::isClosed() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_closed;
}

int CheckpointList::size() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_checkpoints.size());
}

std::shared_ptr<const Checkpoint> CheckpointList::at(int index) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || size_t(index) >= m_checkpoints.size())
        throw std::out_of_range("Página ainda não contada");
    if (!m_checkpoints[size_t(index)])
        throw std::logic_error("Página já gravada e descartada");
    return m_checkpoints[size_t(index)];
}

void CheckpointList::setLookAheads(int index, const LookAheads& answers)
{
    if (answers.count == 0 || isForgotten(index))
        return;
    // A checkpoint once handed out never changes: the page's gets a copy that has them.
    auto completed = std::make_shared<Checkpoint>(*at(index));
    completed->lookAheads = answers;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_checkpoints[size_t(index)] = std::move(completed);
}

LookAheads CheckpointList::lookAheads(int index) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const bool held = index >= 0 && size_t(index) < m_checkpoints.size() && m_checkpoints[size_t(index)];
    return held ? m_checkpoints[size_t(index)]->lookAheads : LookAheads();
}

void CheckpointList::forget(int index)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || size_t(index) >= m_checkpoints.size())
        throw std::out_of_range("Página ainda não contada");
    m_checkpoints[size_t(index)].reset();
}

bool CheckpointList::isForgotten(int index) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && size_t(index) < m_checkpoints.size() && !m_checkpoints[size_t(index)];
}

bool CheckpointList::canBuild(int index) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const int count = int(m_checkpoints.size());
    // With three checkpoints in an open list, pages 0 and 1 can be built; page 2 follows once the
    // list is closed. A forgotten page is not told apart here, and at() throws for it.
    return index >= 0 && (index + 1 < count || (m_closed && index < count));
}

void LookAheads::add(bool answer)
{
    if (count == kMost)
        return;
    // Answer number n goes to bit n: true, false, true gives breaks 5 and count 3. The limit above
    // also keeps the shift below the 64 bits of the word.
    breaks |= std::uint64_t(answer) << count;
    ++count;
}

size_t CheckpointList::bytes() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // sizeof does not evaluate front(), so an empty list is fine here.
    size_t total = m_checkpoints.capacity() * sizeof(m_checkpoints.front());
    for (const auto& shared : m_checkpoints) {
        if (!shared)
            continue;
        const Checkpoint& checkpoint = *shared;
        total += sizeof(Checkpoint);
        total += checkpoint.cursor.sums.capacity() * sizeof(FixedDecimal);
        total += checkpoint.cursor.groupStart.capacity() * sizeof(int);
        // A vector<bool> reports its capacity in bits, rounded up here to bytes.
        total += (checkpoint.visibility.capacity() + 7) / 8;
    }
    return total;
}

} // namespace report::detail
