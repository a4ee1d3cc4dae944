#pragma once

#include <string>
#include <string_view>

namespace report::detail {

// Bytes of a PDF under construction, with the number formats its content needs; numbers are
// written in fixed point without printf, since a page holds thousands of them.
class PdfBuffer
{
public:
    void append(char c) { m_bytes.push_back(c); }
    void append(std::string_view text) { m_bytes.append(text); }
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

    const std::string& bytes() const { return m_bytes; }
    std::string& bytes() { return m_bytes; }
    size_t size() const { return m_bytes.size(); }
    void clear() { m_bytes.clear(); }

private:
    std::string m_bytes;
};

} // namespace report::detail
