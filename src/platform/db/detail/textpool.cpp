/*
 * Stores the UTF-8 texts of a column in blocks and hands out numbers for them, counted from 1.
 * While repeats are shared, intern looks a text up in an open-addressed hash table and appends it
 * only when it is new; after too few repeats in the first calls it appends without looking.
 * m_places leads from a number to the stored bytes, and text converts them to a QString, cached
 * per number as long as sharing lasts. One thread adds texts while others may convert those
 * already handed to them.
 */
#include "platform/db/detail/textpool.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace db::detail {

namespace {

// Texts looked at before deciding whether repeats are common enough to share.
constexpr std::size_t sample = 65536;
// Blocks double from the first size to the largest, so that a short column stays small.
constexpr std::size_t firstBlock = 1024;
constexpr std::size_t largestBlock = 65536;
// Bytes of the longest size prefix.
constexpr std::size_t maxPrefix = 10;

// Seven bits fit in a byte, so sizes up to 127 take one byte and 128 takes two.
std::size_t prefixSize(std::size_t size)
{
    std::size_t bytes = 1;
    while (size >= 0x80) {
        size >>= 7;
        ++bytes;
    }
    return bytes;
}

// Folds the upper half of the hash into the lower, since a table slot has room for 32 bits of it.
std::uint32_t hashOf(std::string_view utf8)
{
    const std::size_t hash = std::hash<std::string_view>()(utf8);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

} // namespace

TextPool::~TextPool()
{
    release();
}

TextPool::TextPool(TextPool&& other) noexcept
    : m_blocks(std::move(other.m_blocks))
    , m_block(std::exchange(other.m_block, 0))
    , m_used(std::exchange(other.m_used, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_places(std::move(other.m_places))
    , m_slots(std::move(other.m_slots))
    , m_converted(std::move(other.m_converted))
    , m_calls(std::exchange(other.m_calls, 0))
    , m_sharing(other.m_sharing.exchange(true))
{}

// The old conversions are raw pointers and must be deleted before m_converted is overwritten. The
// source goes back to counters of zero and to sharing.
TextPool& TextPool::operator=(TextPool&& other) noexcept
{
    release();
    m_blocks = std::move(other.m_blocks);
    m_block = std::exchange(other.m_block, 0);
    m_used = std::exchange(other.m_used, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_places = std::move(other.m_places);
    m_slots = std::move(other.m_slots);
    m_converted = std::move(other.m_converted);
    m_calls = std::exchange(other.m_calls, 0);
    m_sharing.store(other.m_sharing.exchange(true));
    return *this;
}

TextPool::TextPool(const TextPool& other)
{
    // A sharing pool holds each text once, so interning them in order keeps their numbers.
    for (std::uint32_t id = 1; id <= other.count(); ++id) {
        // Once sharing has stopped the same text can have several numbers; interning would merge
        // them and shift all that follow.
        if (other.sharesRepeats())
            intern(other.view(id));
        else
            append(other.view(id));
    }
}

void TextPool::release()
{
    // Relaxed loads are enough, since no other thread may still be using a pool that is destroyed
    // or assigned to.
    for (std::size_t i = 0; i < m_converted.size(); ++i)
        delete m_converted[i].load(std::memory_order_relaxed);
    m_converted = Chunks<std::atomic<QString*>>();
}

std::uint32_t TextPool::intern(std::string_view utf8)
{
    if (!sharesRepeats())
        return append(utf8);
    if (++m_calls == sample)
        checkRepeats();
    // Asked again because checkRepeats may just have ended sharing and emptied the table.
    if (!sharesRepeats())
        return append(utf8);
    // Keeps the table at most half full, so the probe below always meets an empty slot and ends.
    // The first call makes 64 slots, and the 33rd text doubles them.
    if ((count() + 1) * 2 > m_slots.size())
        grow();
    const std::uint32_t hash = hashOf(utf8);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = m_slots[slot];
        // Numbers start at 1, so a used entry is never 0, even when its hash is.
        if (entry == 0) {
            const std::uint32_t id = append(utf8);
            m_slots[slot] = (std::uint64_t(hash) << 32) | id;
            return id;
        }
        const auto id = static_cast<std::uint32_t>(entry);
        // The stored hash rules out most other texts without reading them; equal hashes still need
        // the bytes compared.
        if (static_cast<std::uint32_t>(entry >> 32) == hash && view(id) == utf8)
            return id;
    }
}

QString TextPool::text(std::uint32_t id) const
{
    // Texts added after sharing ended have no slot in m_converted, so each call converts anew.
    if (!sharesRepeats()) {
        const std::string_view bytes = view(id);
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    std::atomic<QString*>& slot = m_converted[id - 1];
    QString* converted = slot.load(std::memory_order_acquire);
    if (converted == nullptr) {
        const std::string_view bytes = view(id);
        auto fresh = std::make_unique<QString>(
            QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
        // Two readers may convert the same text at once. The first to store its pointer wins; the
        // loser finds that pointer in converted and its own copy is freed. Release on storing and
        // acquire on loading make the string's contents visible along with the pointer.
        if (slot.compare_exchange_strong(converted, fresh.get(), std::memory_order_acq_rel))
            converted = fresh.release();
    }
    return *converted;
}

std::uint32_t TextPool::append(std::string_view utf8)
{
    const std::size_t need = utf8.size() + maxPrefix;
    char* at;
    // A long text gets a block to itself at offset 0, and m_block stays on the block being filled
    // for the short texts that follow.
    if (need > largestBlock / 4) {
        m_blocks.push_back(std::make_unique<char[]>(need));
        m_places.push_back(std::uint64_t(m_blocks.size() - 1) << 32);
        at = m_blocks[m_blocks.size() - 1].get();
    } else {
        if (m_used + need > m_capacity) {
            m_capacity = m_capacity == 0 ? firstBlock : std::min(m_capacity * 2, largestBlock);
            m_block = m_blocks.size();
            m_blocks.push_back(std::make_unique<char[]>(m_capacity));
            m_used = 0;
        }
        m_places.push_back((std::uint64_t(m_block) << 32) | m_used);
        at = m_blocks[m_block].get() + m_used;
        m_used += utf8.size() + prefixSize(utf8.size());
    }
    std::size_t size = utf8.size();
    // Runs at least once, so an empty text still has its size byte. Size 300 is written as 0xAC
    // 0x02, which view reads back as 44 + 2 * 128.
    do {
        *at++ = static_cast<char>((size & 0x7f) | (size >= 0x80 ? 0x80 : 0));
        size >>= 7;
    } while (size != 0);
    // An empty view may have a null pointer, which memcpy must not be given.
    if (!utf8.empty())
        std::memcpy(at, utf8.data(), utf8.size());
    // One slot per text, so that id - 1 indexes m_converted just as it does m_places.
    if (sharesRepeats())
        m_converted.append();
    return static_cast<std::uint32_t>(count());
}

void TextPool::grow()
{
    const std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
    std::vector<std::uint64_t> table(size, 0);
    const std::size_t mask = size - 1;
    for (const std::uint64_t entry : m_slots) {
        if (entry == 0)
            continue;
        // The hash kept in the entry gives the same starting slot that intern computes, so no text
        // is read again. Entries are distinct, and finding a free slot is all that is needed.
        std::size_t slot = (entry >> 32) & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = entry;
    }
    m_slots.swap(table);
}

void TextPool::checkRepeats()
{
    // Stops sharing when more than half of the sampled calls brought new texts: 40000 different
    // ones end it, 20000 do not. Numbers already given stay valid.
    if (count() * 2 > sample) {
        m_sharing.store(false, std::memory_order_relaxed);
        m_slots = {};
    }
}

} // namespace db::detail
