#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace report::detail {

// Bytes of a PDF under construction, with the number formats its content needs; numbers are
// written in fixed point without printf, since a page holds thousands of them. Appends are
// inline and grow the storage in doublings: a page's content is thousands of short pieces.
class PdfBuffer
{
public:
    void append(char c) { *extend(1) = c; }
    void append(std::string_view text) { std::memcpy(extend(text.size()), text.data(), text.size()); }
    void appendInt(long long value);
    // `scaled` / 10^decimals, trailing zeros dropped: appendFixed(1250, 2) writes "12.5".
    void appendFixed(long long scaled, int decimals);
    // Two decimals, enough for coordinates in points.
    void appendNumber(double value);
    // Three decimals, for colour components in 0..1.
    void appendFraction(double value);
    // Reference "id 0 R".
    void appendRef(int id);
    // A text string as UTF-16BE hex with its byte order mark.
    void appendTextString(std::u16string_view text);

    // `count` more bytes at the end, to be written through the pointer returned.
    char* extend(size_t count)
    {
        if (count > m_capacity - m_size)
            grow(count);
        char* at = m_data.get() + m_size;
        m_size += count;
        return at;
    }
    // Drops the bytes from `size` on.
    void truncate(size_t size) { m_size = std::min(size, m_size); }
    void reserve(size_t capacity);

    std::string_view bytes() const { return {m_data.get(), m_size}; }
    size_t size() const { return m_size; }
    void clear() { m_size = 0; }

private:
    void grow(size_t count);

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace report::detail
