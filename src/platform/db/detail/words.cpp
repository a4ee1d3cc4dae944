/*
 * Appends the values of one column in order and packs them away chunk by chunk. A push lands in
 * the reusable tail; seal() encodes the full tail into the chunk's slot, after which readers find
 * it there. An odd value or a later set() goes through writable(), which puts a raw chunk in the
 * slot that can be changed in place.
 */
#include "platform/db/detail/words.h"

#include <utility>
#include <vector>

namespace db::detail {

Words::~Words()
{
    release();
}

Words::Words(Words&& other) noexcept
    : m_tail(std::move(other.m_tail))
    , m_chunks(std::move(other.m_chunks))
    , m_rawTail(std::exchange(other.m_rawTail, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_hasOdd(other.m_hasOdd.exchange(false))
{}

Words& Words::operator=(Words&& other) noexcept
{
    // The slots own their chunks by plain pointer, so the old chunks must go before m_chunks is
    // overwritten.
    release();
    m_tail = std::move(other.m_tail);
    m_chunks = std::move(other.m_chunks);
    m_rawTail = std::exchange(other.m_rawTail, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_hasOdd.store(other.m_hasOdd.exchange(false));
    return *this;
}

// Pushes each row anew, so the copy shares no chunk with other. The odd value is asked for first,
// as a word cannot carry it.
Words::Words(const Words& other)
{
    for (int row = 0; row < other.size(); ++row) {
        if (const QVariant* value = other.odd(row))
            pushOdd(*value);
        else
            push(other[row], other.isNull(row));
    }
}

void Words::release()
{
    // m_rawTail needs no delete of its own: the last slot holds the same chunk.
    for (std::size_t i = 0; i < m_chunks.size(); ++i)
        delete m_chunks[i].load(std::memory_order_relaxed);
    m_chunks = Chunks<Slot>();
}

void Words::pushOdd(const QVariant& value)
{
    const int at = m_size & rowMask;
    if (at == 0)
        m_chunks.append();
    // Called before m_size grows, because writable() takes m_size & rowMask as the number of rows
    // already in the tail.
    WordChunk* chunk = writable(m_size);
    chunk->setVariant(at, value);
    m_hasOdd.store(true, std::memory_order_relaxed);
    if ((++m_size & rowMask) == 0)
        seal();
}

void Words::set(int row, std::int64_t word, bool null)
{
    writable(row)->set(row & rowMask, word, null);
}

void Words::seal()
{
    Slot& slot = m_chunks[m_chunks.size() - 1];
    if (m_rawTail != nullptr) {
        // The raw chunk already sits in its slot, so it stays raw and just the writing pointer is
        // dropped.
        m_rawTail = nullptr;
    } else {
        std::vector<std::int64_t> words(WordChunk::rows);
        std::uint64_t nulls[WordChunk::nullWords];
        for (int at = 0; at < WordChunk::rows; ++at)
            words[at] = piece(at).words[at & pieceMask].load(std::memory_order_relaxed);
        // In a chunk that long, i = 9 stands for rows 576 to 639: piece 1, since 576 >> 9 is 1,
        // and its nulls[1], since (576 & 511) >> 6 is 1.
        for (int i = 0; i < WordChunk::nullWords; ++i)
            nulls[i] = piece(i * 64).nulls[((i * 64) & pieceMask) >> 6].load(std::memory_order_relaxed);
        slot.store(WordChunk::encode(words.data(), nulls, WordChunk::rows).release(),
                   std::memory_order_release);
    }
    // Orders the chunk before any reuse of the tail, for readers that check the chunk after
    // reading the tail.
    std::atomic_thread_fence(std::memory_order_release);
}

WordChunk* Words::writable(int row)
{
    Slot& slot = m_chunks[static_cast<std::size_t>(row) >> WordChunk::rowBits];
    const WordChunk* chunk = slot.load(std::memory_order_relaxed);
    if (chunk != nullptr && chunk->kind() == WordChunk::Kind::Raw)
        return const_cast<WordChunk*>(chunk);
    std::vector<std::int64_t> words(WordChunk::rows);
    std::uint64_t nulls[WordChunk::nullWords] = {};
    // An encoded chunk is full; the tail has just the rows pushed so far, and the words after them
    // stay zero.
    const int count = chunk != nullptr ? WordChunk::rows : m_size & rowMask;
    for (int at = 0; at < count; ++at) {
        const std::int64_t first = static_cast<std::int64_t>(row & ~rowMask);
        words[at] = (*this)[static_cast<int>(first + at)];
        if (isNull(static_cast<int>(first + at)))
            nulls[at >> 6] |= std::uint64_t(1) << (at & 63);
    }
    // Only the tail's chunk may be read meanwhile (by pushOdd).
    std::unique_ptr<WordChunk> raw = WordChunk::raw(words.data(), nulls, count, chunk == nullptr);
    WordChunk* writable = raw.get();
    slot.store(raw.release(), std::memory_order_release);
    // An encoded chunk is replaced only while no other thread reads; the tail stays unused
    // until the next chunk.
    if (chunk != nullptr)
        delete chunk;
    else
        m_rawTail = writable;
    return writable;
}

std::size_t Words::bytes() const
{
    std::size_t total = sizeof *this;
    for (const std::unique_ptr<Piece>& part : m_tail)
        total += part ? sizeof(Piece) : 0;
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        if (const WordChunk* chunk = m_chunks[i].load(std::memory_order_relaxed))
            total += chunk->bytes() + sizeof(Slot);
    }
    return total;
}

} // namespace db::detail
