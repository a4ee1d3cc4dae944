#pragma once

#include "platform/db/detail/chunks.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace db::detail {

// Texts of one column as UTF-8, named by numbers from 1. A text that repeats is stored
// once; when nearly every text differs (label numbers), the pool stops looking for
// repeats, which would cost a hash table and gain nothing. Texts lie in blocks that never
// move, so one thread may add texts while others read the ones handed to them.
class TextPool
{
public:
    TextPool() = default;
    ~TextPool();
    TextPool(TextPool&& other) noexcept;
    TextPool& operator=(TextPool&& other) noexcept;
    // Keeps the numbers of the texts.
    TextPool(const TextPool& other);
    TextPool& operator=(const TextPool&) = delete;

    // Number of the text, adding it when new.
    std::uint32_t intern(std::string_view utf8);
    std::string_view view(std::uint32_t id) const
    {
        const std::uint64_t place = m_places[id - 1];
        const char* at = m_blocks[place >> 32].get() + (place & 0xffffffffu);
        std::size_t size = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*at++);
            size |= std::size_t(byte & 0x7f) << shift;
            if (byte < 0x80)
                break;
        }
        return std::string_view(at, size);
    }
    // Repeated texts are converted once and then shared, by every thread.
    QString text(std::uint32_t id) const;
    // The appending thread's.
    std::size_t count() const { return m_places.size(); }
    bool sharesRepeats() const { return m_sharing.load(std::memory_order_relaxed); }

private:
    std::uint32_t append(std::string_view utf8);
    void grow();
    void checkRepeats();
    void release();

    // Each text is its size (7 bits a byte, low bits first) and its bytes; one that does not
    // fit the block being filled gets a new block, of its own when it is long.
    Chunks<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_block = 0;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
    // Per text: its block above its offset in the block.
    Chunks<std::uint64_t> m_places;
    // Each slot: the text's 32-bit hash above its number; 0 when empty.
    std::vector<std::uint64_t> m_slots;
    // Per text while repeats are shared: its conversion, made by the first reader.
    mutable Chunks<std::atomic<QString*>> m_converted;
    std::size_t m_calls = 0;
    std::atomic<bool> m_sharing{true};
};

} // namespace db::detail
