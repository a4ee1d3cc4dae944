/*
 * Grows the byte storage and formats numbers, references and text strings into it. Doubles are
 * rounded to scaled integers first, so appendFixed() does the decimal output with integer
 * arithmetic alone.
 */
#include "pdfbuffer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace report::detail {

void PdfBuffer::reserve(size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    std::unique_ptr<char[]> data(new char[capacity]);
    if (m_size > 0)
        std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_capacity = capacity;
}

void PdfBuffer::grow(size_t count)
{
    // Doubling keeps many short appends cheap; the first term wins when a single piece needs more
    // than that.
    reserve(std::max({m_size + count, m_capacity * 2, size_t(256)}));
}

void PdfBuffer::appendInt(long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    append(std::string_view(digits, size_t(end - digits)));
}

void PdfBuffer::appendFixed(long long scaled, int decimals)
{
    // Written from the last digit back, then appended at once.
    char text[48];
    char* const end = text + sizeof text;
    char* at = end;
    // Negated as unsigned, since the lowest long long has no positive counterpart.
    unsigned long long magnitude = scaled < 0 ? 0ull - static_cast<unsigned long long>(scaled)
                                              : static_cast<unsigned long long>(scaled);
    // Turns true at the first nonzero digit from the right, which drops trailing zeros: 1200 with
    // 2 decimals gives "12", and -5 gives "-0.05".
    bool fraction = false;
    for (int i = 0; i < decimals; ++i, magnitude /= 10) {
        const char digit = char('0' + magnitude % 10);
        fraction = fraction || digit != '0';
        if (fraction)
            *--at = digit;
    }
    if (fraction)
        *--at = '.';
    // Runs at least once, so a value below 1 still gets its leading zero.
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (scaled < 0)
        *--at = '-';
    append(std::string_view(at, size_t(end - at)));
}

void PdfBuffer::appendNumber(double value)
{
    appendFixed(std::llround(value * 100.0), 2);
}

void PdfBuffer::appendFraction(double value)
{
    appendFixed(std::llround(value * 1000.0), 3);
}

void PdfBuffer::appendRef(int id)
{
    appendInt(id);
    append(" 0 R");
}

void PdfBuffer::appendTextString(std::u16string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    append("<FEFF");
    // Works on UTF-16 units, so a surrogate pair becomes eight digits; "A" becomes 0041.
    for (const char16_t unit : text) {
        char* at = extend(4);
        at[0] = hex[(unit >> 12) & 0xF];
        at[1] = hex[(unit >> 8) & 0xF];
        at[2] = hex[(unit >> 4) & 0xF];
        at[3] = hex[unit & 0xF];
    }
    append('>');
}

} // namespace report::detail
