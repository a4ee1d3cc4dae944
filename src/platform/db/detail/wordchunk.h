#pragma once

#include <QVariant>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace db::detail {

// The 64-bit words of one chunk of a column's rows, with their null bits, encoded as the data
// allows: one value, runs, a small dictionary, offsets from the smallest word in 1, 2 or 4
// bytes, or, for floating numbers with few decimals (weights, prices), whole numbers of
// hundredths or so encoded in turn. A raw chunk keeps whole words instead, is written in place, and also
// holds the values that did not fit the column's type, as variants.
class WordChunk
{
public:
    static constexpr int rowBits = 13;
    static constexpr int rows = 1 << rowBits;
    static constexpr int nullWords = rows / 64;

    enum class Kind : std::uint8_t {
        Constant,
        Runs,
        Dictionary8,
        Dictionary16,
        Frame8,
        Frame16,
        Frame32,
        Decimal,
        Raw
    };

    // The first count words of words (count <= rows); nulls holds nullWords words of null bits,
    // or is null when no row is null.
    static std::unique_ptr<WordChunk> encode(const std::int64_t* words, const std::uint64_t* nulls,
                                             int count);
    // A raw chunk; one that other threads read while it is written holds its room for
    // variants from the start.
    static std::unique_ptr<WordChunk> raw(const std::int64_t* words, const std::uint64_t* nulls, int count,
                                          bool variants);
    WordChunk(const WordChunk&) = delete;
    WordChunk& operator=(const WordChunk&) = delete;

    Kind kind() const { return m_kind; }
    bool isNull(int row) const
    {
        return m_nulls && ((m_nulls[row >> 6].load(std::memory_order_relaxed) >> (row & 63)) & 1) != 0;
    }
    std::int64_t word(int row) const
    {
        switch (m_kind) {
        case Kind::Constant:
            return m_base;
        case Kind::Runs:
            return runWord(row);
        case Kind::Dictionary8:
            return m_values[m_bytes[row]];
        case Kind::Dictionary16:
            return m_values[packed<std::uint16_t>(row)];
        case Kind::Frame8:
            return offset(m_bytes[row]);
        case Kind::Frame16:
            return offset(packed<std::uint16_t>(row));
        case Kind::Frame32:
            return offset(packed<std::uint32_t>(row));
        case Kind::Decimal:
            return decimalWord(m_scaled->word(row), m_divisor);
        case Kind::Raw:
            break;
        }
        return m_values[row];
    }
    // The variant a raw chunk holds for row; null when the row holds a word.
    const QVariant* variant(int row) const
    {
        return m_variants && m_variants[row].isValid() ? &m_variants[row] : nullptr;
    }
    // Memory held, in bytes.
    std::size_t bytes() const;

    // Raw chunks only; a row that other threads may read is written only while none does.
    void set(int row, std::int64_t word, bool null);
    void setVariant(int row, const QVariant& value);

private:
    explicit WordChunk(Kind kind)
        : m_kind(kind)
    {}
    static std::unique_ptr<WordChunk> encode(const std::int64_t* words, const std::uint64_t* nulls, int count,
                                             bool tryDecimals);
    // The floating number whole / divisor, as a word; encoding checks that it is the word given.
    static std::int64_t decimalWord(std::int64_t whole, double divisor)
    {
        const double value = static_cast<double>(whole) / divisor;
        std::int64_t word;
        std::memcpy(&word, &value, sizeof word);
        return word;
    }
    static std::unique_ptr<WordChunk> encodeDecimals(const std::vector<std::int64_t>& words);

    template <typename T>
    T packed(int row) const
    {
        T value;
        std::memcpy(&value, m_bytes.data() + std::size_t(row) * sizeof value, sizeof value);
        return value;
    }
    std::int64_t offset(std::uint64_t delta) const
    {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(m_base) + delta);
    }
    std::int64_t runWord(int row) const
    {
        std::size_t run = m_runIndex[static_cast<std::size_t>(row) >> 6];
        while (run + 1 < m_runStarts.size() && m_runStarts[run + 1] <= row)
            ++run;
        return m_values[run];
    }
    void setNulls(const std::uint64_t* nulls);

    Kind m_kind;
    std::int64_t m_base = 0;
    // Frame offsets or dictionary codes, 1, 2 or 4 bytes a row.
    std::vector<std::uint8_t> m_bytes;
    // Dictionary entries, the word of each run, or a raw chunk's words.
    std::vector<std::int64_t> m_values;
    // First row of each run, and the run of each 64th row, so that a read walks only the runs
    // that start within 64 rows.
    std::vector<std::uint16_t> m_runStarts;
    std::vector<std::uint16_t> m_runIndex;
    // Decimal: the whole numbers, read divided by the divisor.
    std::unique_ptr<WordChunk> m_scaled;
    double m_divisor = 1.0;
    std::unique_ptr<std::atomic<std::uint64_t>[]> m_nulls;
    std::unique_ptr<QVariant[]> m_variants;
};

} // namespace db::detail
