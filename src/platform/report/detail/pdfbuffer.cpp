#include "pdfbuffer.h"

#include <charconv>
#include <cmath>

namespace report::detail {

void PdfBuffer::appendInt(long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    m_bytes.append(digits, size_t(end - digits));
}

void PdfBuffer::appendFixed(long long scaled, int decimals)
{
    // Written from the last digit back, then appended at once.
    char text[48];
    char* const end = text + sizeof text;
    char* at = end;
    unsigned long long magnitude = scaled < 0 ? 0ull - static_cast<unsigned long long>(scaled)
                                              : static_cast<unsigned long long>(scaled);
    bool fraction = false;
    for (int i = 0; i < decimals; ++i, magnitude /= 10) {
        const char digit = char('0' + magnitude % 10);
        fraction = fraction || digit != '0';
        if (fraction)
            *--at = digit;
    }
    if (fraction)
        *--at = '.';
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (scaled < 0)
        *--at = '-';
    m_bytes.append(at, size_t(end - at));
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
    m_bytes.append(" 0 R");
}

void PdfBuffer::appendTextString(std::u16string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    m_bytes.append("<FEFF");
    for (const char16_t unit : text) {
        m_bytes.push_back(hex[(unit >> 12) & 0xF]);
        m_bytes.push_back(hex[(unit >> 8) & 0xF]);
        m_bytes.push_back(hex[(unit >> 4) & 0xF]);
        m_bytes.push_back(hex[unit & 0xF]);
    }
    m_bytes.push_back('>');
}

} // namespace report::detail
