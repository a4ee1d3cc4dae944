/*
 * Packs up to 8192 64-bit words of a column into the encoding that an estimate of bytes favours.
 * encode first fills null rows with neighbouring words, then weighs runs, a dictionary and offsets
 * from the smallest word against each other, and tries scaled decimals when the words span the
 * full width. Null bits are kept apart from the words, so a reader has to ask isNull before
 * trusting word. Chunks that will be written come from raw, which gives every row its own word for
 * set and setVariant to change in place.
 */
#include "platform/db/detail/wordchunk.h"

#include <algorithm>
#include <cmath>

namespace db::detail {

namespace {

// More distinct words than this in a chunk and a dictionary costs as much as the offsets.
constexpr std::size_t maxEntries = 4096;
// Gives 8192 slots, twice maxEntries, so the probing in collectEntries always finds a free one.
constexpr int hashBits = 13;

bool nullAt(const std::uint64_t* nulls, int row)
{
    return nulls != nullptr && ((nulls[row >> 6] >> (row & 63)) & 1) != 0;
}

// Bytes needed for an offset up to range: 255 still fits in 1, 256 takes 2.
int widthOf(std::uint64_t range)
{
    if (range <= 0xff)
        return 1;
    if (range <= 0xffff)
        return 2;
    if (range <= 0xffffffff)
        return 4;
    return 8;
}

// The distinct words in order of first appearance and each word's code; false when there are
// more than maxEntries.
bool collectEntries(const std::vector<std::int64_t>& words, std::vector<std::int64_t>* entries,
                    std::vector<std::uint16_t>* codes)
{
    std::vector<std::int32_t> table(std::size_t(1) << hashBits, -1);
    const std::size_t mask = table.size() - 1;
    codes->reserve(words.size());
    for (const std::int64_t word : words) {
        // The top 13 bits of the product choose the slot, because all bits of the word can affect
        // them.
        std::size_t slot = (static_cast<std::uint64_t>(word) * 0x9E3779B97F4A7C15ull) >> (64 - hashBits);
        while (table[slot] >= 0 && (*entries)[static_cast<std::size_t>(table[slot])] != word)
            slot = (slot + 1) & mask;
        if (table[slot] < 0) {
            // Giving up leaves entries and codes half filled; encode then ignores them, as its
            // dictionary cost stays above the frame cost.
            if (entries->size() == maxEntries)
                return false;
            table[slot] = static_cast<std::int32_t>(entries->size());
            entries->push_back(word);
        }
        codes->push_back(static_cast<std::uint16_t>(table[slot]));
    }
    return true;
}

template <typename T>
void pack(std::vector<std::uint8_t>* bytes, std::size_t index, T value)
{
    // Copied bytewise, since the byte vector promises no alignment for T; packed reads it back the
    // same way.
    std::memcpy(bytes->data() + index * sizeof value, &value, sizeof value);
}

} // namespace

std::unique_ptr<WordChunk> WordChunk::encode(const std::int64_t* words, const std::uint64_t* nulls, int count)
{
    return encode(words, nulls, count, true);
}

std::unique_ptr<WordChunk> WordChunk::encode(const std::int64_t* words, const std::uint64_t* nulls, int count,
                                             bool tryDecimals)
{
    // A null row takes the word before it (the first word for leading nulls), so that nulls
    // neither break runs nor widen the range.
    std::vector<std::int64_t> filled(words, words + count);
    // Looks for the first word that is not null. If there is none, last is 0 and the chunk becomes
    // a constant 0 with its null bits set.
    int first = 0;
    while (first < count && nullAt(nulls, first))
        ++first;
    std::int64_t last = first < count ? filled[first] : 0;
    std::int64_t low = last;
    std::int64_t high = last;
    std::size_t runs = 0;
    for (int row = 0; row < count; ++row) {
        // With 7, null, null, 9 the rows become 7, 7, 7, 9, which is two runs with a range of 2.
        if (nullAt(nulls, row))
            filled[row] = last;
        if (row == 0 || filled[row] != last)
            ++runs;
        last = filled[row];
        low = std::min(low, last);
        high = std::max(high, last);
    }

    const auto rowCount = static_cast<std::size_t>(count);
    // Subtracts as unsigned, because the distance between a very low and a very high word can
    // overflow a signed one.
    const int width = widthOf(static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low));
    const std::size_t frameCost = rowCount * static_cast<std::size_t>(width);
    // A run takes 8 bytes for its word and 2 for its first row, and the index 2 bytes per 64 rows.
    // For 8192 rows in 100 runs that is 1000 + 258 bytes, against 8192 for one-byte offsets.
    const std::size_t runCost = runs * (sizeof(std::int64_t) + 2) + (rowCount / 64 + 1) * 2;
    std::vector<std::int64_t> entries;
    std::vector<std::uint16_t> codes;
    // One more than the frame cost, so a dictionary that was not built is never chosen.
    std::size_t dictionaryCost = frameCost + 1;
    // A dictionary costs at least a byte a row, so it is not worth building when offsets or runs
    // are already that small. With 8192 rows and 300 entries it takes 16384 + 2400 bytes, against
    // 32768 for four-byte offsets.
    if (width > 1 && runCost > rowCount && collectEntries(filled, &entries, &codes))
        dictionaryCost = rowCount * (entries.size() <= 256 ? 1 : 2) + entries.size() * sizeof(std::int64_t);

    // Leaves m_nulls unset when no bit is set, which isNull reads as no nulls at all.
    const auto withNulls = [nulls](std::unique_ptr<WordChunk> chunk) {
        if (nulls != nullptr
            && std::any_of(nulls, nulls + nullWords, [](std::uint64_t bits) { return bits != 0; }))
            chunk->setNulls(nulls);
        return chunk;
    };
    // The bit patterns of floating numbers usually lie far apart, so only a range that needs all 8
    // bytes is tried as decimals. tryDecimals is false for the whole numbers encoded inside a
    // decimal chunk, which ends the recursion.
    if (runs > 1 && width == 8 && tryDecimals) {
        std::unique_ptr<WordChunk> decimals = encodeDecimals(filled);
        if (decimals && decimals->bytes() < std::min(runCost, dictionaryCost))
            return withNulls(std::move(decimals));
    }
    std::unique_ptr<WordChunk> chunk;
    // Also takes an empty chunk, which has no runs, and one with only nulls.
    if (runs <= 1) {
        chunk.reset(new WordChunk(Kind::Constant));
        chunk->m_base = low;
    } else if (runCost < frameCost && runCost < dictionaryCost) {
        chunk.reset(new WordChunk(Kind::Runs));
        chunk->m_runIndex.resize(rowCount / 64 + 1);
        for (int row = 0; row < count; ++row) {
            if (row == 0 || filled[row] != filled[row - 1]) {
                chunk->m_runStarts.push_back(static_cast<std::uint16_t>(row));
                chunk->m_values.push_back(filled[row]);
            }
            // Comes after the run is added, so a run that starts on this very row is the one
            // recorded. With runs starting at 0, 50, 64 and 100 the index is 0, 2; a read of row
            // 110 begins at run 2 and walks one on.
            if ((row & 63) == 0)
                chunk->m_runIndex[row >> 6] = static_cast<std::uint16_t>(chunk->m_runStarts.size() - 1);
        }
    } else if (dictionaryCost < frameCost) {
        // Codes count from 0, so 256 entries still fit in one byte.
        const bool narrow = entries.size() <= 256;
        chunk.reset(new WordChunk(narrow ? Kind::Dictionary8 : Kind::Dictionary16));
        chunk->m_values = std::move(entries);
        chunk->m_bytes.resize(rowCount * (narrow ? 1 : 2));
        for (std::size_t row = 0; row < rowCount; ++row) {
            if (narrow)
                chunk->m_bytes[row] = static_cast<std::uint8_t>(codes[row]);
            else
                pack(&chunk->m_bytes, row, codes[row]);
        }
    } else if (width == 8) {
        chunk.reset(new WordChunk(Kind::Raw));
        chunk->m_values = std::move(filled);
    } else {
        chunk.reset(new WordChunk(width == 1 ? Kind::Frame8 : width == 2 ? Kind::Frame16 : Kind::Frame32));
        chunk->m_base = low;
        chunk->m_bytes.resize(frameCost);
        for (std::size_t row = 0; row < rowCount; ++row) {
            // Wraps as unsigned, and offset undoes it by adding the base the same way. With a low
            // of 1000 the word 1005 is stored as 5.
            const std::uint64_t delta = static_cast<std::uint64_t>(filled[row])
                                        - static_cast<std::uint64_t>(low);
            if (width == 1)
                chunk->m_bytes[row] = static_cast<std::uint8_t>(delta);
            else if (width == 2)
                pack(&chunk->m_bytes, row, static_cast<std::uint16_t>(delta));
            else
                pack(&chunk->m_bytes, row, static_cast<std::uint32_t>(delta));
        }
    }
    if (nulls != nullptr
        && std::any_of(nulls, nulls + nullWords, [](std::uint64_t bits) { return bits != 0; }))
        chunk->setNulls(nulls);
    return chunk;
}

std::unique_ptr<WordChunk> WordChunk::encodeDecimals(const std::vector<std::int64_t>& words)
{
    // Whole numbers this far from zero are exact in a double; the words are read as
    // floating numbers, and only an exact round trip of every word counts.
    constexpr double largest = 4503599627370496.0;
    // The smallest divisor that restores every word is taken. For 0.25, 1 gives back 0 and 10
    // gives back 0.3, while 100 gives 25 and then 0.25 exactly.
    for (const double divisor : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
        std::vector<std::int64_t> wholes;
        wholes.reserve(words.size());
        for (const std::int64_t word : words) {
            double value;
            std::memcpy(&value, &word, sizeof value);
            const double scaled = value * divisor;
            // Written as a negation so that NaN, which fails every comparison, is turned away
            // along with infinities and large numbers before llround sees it.
            if (!(std::fabs(scaled) < largest))
                break;
            const std::int64_t whole = std::llround(scaled);
            // Compares bit patterns, not numbers: a negative zero comes back as a positive one and
            // so rules out the encoding.
            if (decimalWord(whole, divisor) != word)
                break;
            wholes.push_back(whole);
        }
        // A shorter list means that some word failed with this divisor.
        if (wholes.size() != words.size())
            continue;
        std::unique_ptr<WordChunk> scaled = encode(wholes.data(), nullptr, static_cast<int>(wholes.size()),
                                                   false);
        // Whole numbers that need 8 bytes a row save nothing over the words themselves.
        if (scaled->kind() == Kind::Raw)
            return nullptr;
        std::unique_ptr<WordChunk> chunk(new WordChunk(Kind::Decimal));
        chunk->m_scaled = std::move(scaled);
        chunk->m_divisor = divisor;
        return chunk;
    }
    return nullptr;
}

std::unique_ptr<WordChunk> WordChunk::raw(const std::int64_t* words, const std::uint64_t* nulls, int count,
                                          bool variants)
{
    std::unique_ptr<WordChunk> chunk(new WordChunk(Kind::Raw));
    // Makes room for all 8192 rows, not only count, so that set can fill the later ones without
    // moving the words.
    chunk->m_values.assign(rows, 0);
    std::copy(words, words + count, chunk->m_values.begin());
    // Creates the bits even when nulls is null, so a later set need not replace the pointer under
    // a reader.
    chunk->setNulls(nulls);
    if (variants)
        chunk->m_variants = std::make_unique<QVariant[]>(rows);
    return chunk;
}

// Counts capacities, as a vector grown by push_back holds more than it uses. encode compares this
// figure for a decimal chunk with its estimates for runs and a dictionary.
std::size_t WordChunk::bytes() const
{
    return sizeof *this + (m_scaled ? m_scaled->bytes() : 0) + m_bytes.capacity()
           + m_values.capacity() * sizeof(std::int64_t)
           + (m_runStarts.capacity() + m_runIndex.capacity()) * sizeof(std::uint16_t)
           + (m_nulls ? nullWords * sizeof(std::uint64_t) : 0) + (m_variants ? rows * sizeof(QVariant) : 0);
}

void WordChunk::set(int row, std::int64_t word, bool null)
{
    // A raw chunk made by encode has no null bits when no row was null.
    if (!m_nulls)
        setNulls(nullptr);
    m_values[static_cast<std::size_t>(row)] = word;
    std::atomic<std::uint64_t>& bits = m_nulls[row >> 6];
    const std::uint64_t bit = std::uint64_t(1) << (row & 63);
    // A separate load and store is enough for one writer, but two threads writing rows of the same
    // 64 would lose each other's bits. Readers of neighbouring rows see either the old word or the
    // new one.
    const std::uint64_t old = bits.load(std::memory_order_relaxed);
    bits.store(null ? old | bit : old & ~bit, std::memory_order_relaxed);
    // Clears an earlier variant, which would otherwise still be returned for the row in place of
    // the new word.
    if (m_variants)
        m_variants[row] = QVariant();
}

void WordChunk::setVariant(int row, const QVariant& value)
{
    if (!m_variants)
        m_variants = std::make_unique<QVariant[]>(rows);
    set(row, 0, false);
    // Has to follow set, which empties the row's variant. An invalid value reads as no variant,
    // leaving the row with the word 0.
    m_variants[row] = value;
}

void WordChunk::setNulls(const std::uint64_t* nulls)
{
    // The new array starts with all bits zero, which is the result when nulls is null.
    m_nulls = std::make_unique<std::atomic<std::uint64_t>[]>(nullWords);
    for (int i = 0; nulls != nullptr && i < nullWords; ++i)
        m_nulls[i].store(nulls[i], std::memory_order_relaxed);
}

} // namespace db::detail
