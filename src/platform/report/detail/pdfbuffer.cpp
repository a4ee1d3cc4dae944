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
    long long unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    if (scaled < 0) {
        m_bytes.push_back('-');
        scaled = -scaled;
    }
    appendInt(scaled / unit);
    long long fraction = scaled % unit;
    if (fraction == 0)
        return;
    char digits[20];
    int count = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --count;
    }
    for (int i = count - 1; i >= 0; --i) {
        digits[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    m_bytes.push_back('.');
    m_bytes.append(digits, size_t(count));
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
