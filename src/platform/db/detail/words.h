#pragma once

#include "platform/db/detail/chunks.h"
#include "platform/db/detail/wordchunk.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace db::detail {

// The 64-bit words of one column with their null bits, in chunks of WordChunk::rows rows: a
// full chunk is encoded once and never changes; the chunk being filled lies in a tail of
// whole words that is reused for the next chunk. One thread appends while others read rows
// already handed to them (see RowStore::publish): a reader that finds no chunk reads the
// tail, and checks afterwards that the chunk was not sealed meanwhile, as the tail may then
// hold the next chunk's rows. A value that is no word (an odd one) turns its chunk raw.
class Words
{
public:
    Words() = default;
    ~Words();
    Words(Words&& other) noexcept;
    Words& operator=(Words&& other) noexcept;
    Words(const Words& other);
    Words& operator=(const Words&) = delete;

    bool isNull(int row) const
    {
        const Slot& slot = slotOf(row);
        const int at = row & rowMask;
        if (const WordChunk* chunk = slot.load(std::memory_order_acquire))
            return chunk->isNull(at);
        const std::uint64_t bits = piece(at).nulls[(at & pieceMask) >> 6].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (const WordChunk* chunk = slot.load(std::memory_order_acquire))
            return chunk->isNull(at);
        return ((bits >> (at & 63)) & 1) != 0;
    }
    std::int64_t operator[](int row) const
    {
        const Slot& slot = slotOf(row);
        const int at = row & rowMask;
        if (const WordChunk* chunk = slot.load(std::memory_order_acquire))
            return chunk->word(at);
        const std::int64_t word = piece(at).words[at & pieceMask].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (const WordChunk* chunk = slot.load(std::memory_order_acquire))
            return chunk->word(at);
        return word;
    }
    // Whether row holds a word, and the word if so: isNull() and the word in one look.
    bool read(int row, std::int64_t* word) const
    {
        const Slot& slot = slotOf(row);
        const int at = row & rowMask;
        if (const WordChunk* chunk = slot.load(std::memory_order_acquire)) {
            *word = chunk->word(at);
            return !chunk->isNull(at);
        }
        const Piece& part = piece(at);
        const std::int64_t tail = part.words[at & pieceMask].load(std::memory_order_relaxed);
        const std::uint64_t bits = part.nulls[(at & pieceMask) >> 6].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (const WordChunk* chunk = slot.load(std::memory_order_acquire)) {
            *word = chunk->word(at);
            return !chunk->isNull(at);
        }
        *word = tail;
        return ((bits >> (at & 63)) & 1) == 0;
    }
    // The odd value of row; null when the row holds a word.
    const QVariant* odd(int row) const
    {
        if (!m_hasOdd.load(std::memory_order_relaxed))
            return nullptr;
        const WordChunk* chunk = slotOf(row).load(std::memory_order_acquire);
        return chunk == nullptr ? nullptr : chunk->variant(row & rowMask);
    }
    bool hasOdd() const { return m_hasOdd.load(std::memory_order_relaxed); }

    // The appending thread's.
    int size() const { return m_size; }
    void push_back(std::int64_t word) { push(word, false); }
    void pushNull() { push(0, true); }
    void pushOdd(const QVariant& value);
    // Only while no other thread reads.
    void set(int row, std::int64_t word, bool null);
    // Memory held, in bytes.
    std::size_t bytes() const;

private:
    static constexpr int rowMask = WordChunk::rows - 1;
    static constexpr int pieceBits = 9;
    static constexpr int pieceRows = 1 << pieceBits;
    static constexpr int pieceMask = pieceRows - 1;

    // A part of the tail, made when first needed so that a short result stays small.
    struct Piece
    {
        std::atomic<std::int64_t> words[pieceRows];
        std::atomic<std::uint64_t> nulls[pieceRows / 64];
    };
    using Slot = std::atomic<const WordChunk*>;

    const Slot& slotOf(int row) const
    {
        return m_chunks[static_cast<std::size_t>(row) >> WordChunk::rowBits];
    }
    const Piece& piece(int at) const { return *m_tail[static_cast<std::size_t>(at) >> pieceBits]; }
    void push(std::int64_t word, bool null)
    {
        const int at = m_size & rowMask;
        if (at == 0)
            m_chunks.append();
        if (m_rawTail != nullptr)
            m_rawTail->set(at, word, null);
        else
            pushToTail(at, word, null);
        if ((++m_size & rowMask) == 0)
            seal();
    }
    void pushToTail(int at, std::int64_t word, bool null)
    {
        std::unique_ptr<Piece>& part = m_tail[static_cast<std::size_t>(at) >> pieceBits];
        if (!part)
            part = std::make_unique<Piece>();
        part->words[at & pieceMask].store(word, std::memory_order_relaxed);
        std::atomic<std::uint64_t>& bits = part->nulls[(at & pieceMask) >> 6];
        const std::uint64_t bit = std::uint64_t(null) << (at & 63);
        bits.store((at & 63) == 0 ? bit : bits.load(std::memory_order_relaxed) | bit,
                   std::memory_order_relaxed);
    }
    void seal();
    // The raw chunk of row's chunk, made from the tail or from its encoded chunk.
    WordChunk* writable(int row);
    void release();

    std::array<std::unique_ptr<Piece>, WordChunk::rows / pieceRows> m_tail;
    Chunks<Slot> m_chunks;
    // The chunk being filled once it turned raw; the tail is then not used until the next.
    WordChunk* m_rawTail = nullptr;
    int m_size = 0;
    std::atomic<bool> m_hasOdd{false};
};

} // namespace db::detail
