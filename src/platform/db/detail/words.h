#pragma once

#include "platform/db/detail/chunks.h"

#include <cstdint>

namespace db::detail {

// 64-bit words held in 32 bits for as long as every word fits, which halves the memory
// of most integer columns (codes, counts).
class Words
{
public:
    std::int64_t operator[](std::size_t index) const { return m_isWide ? m_wide[index] : m_narrow[index]; }

    void push_back(std::int64_t word)
    {
        if (!m_isWide && fits(word)) {
            m_narrow.push_back(static_cast<std::int32_t>(word));
            return;
        }
        widen();
        m_wide.push_back(word);
    }

    void set(std::size_t index, std::int64_t word)
    {
        if (!m_isWide && fits(word)) {
            m_narrow[index] = static_cast<std::int32_t>(word);
            return;
        }
        widen();
        m_wide[index] = word;
    }

    std::size_t size() const { return m_isWide ? m_wide.size() : m_narrow.size(); }

private:
    static bool fits(std::int64_t word) { return word == static_cast<std::int32_t>(word); }

    void widen()
    {
        if (m_isWide)
            return;
        for (std::size_t i = 0; i < m_narrow.size(); ++i)
            m_wide.push_back(m_narrow[i]);
        m_narrow = Chunks<std::int32_t>();
        m_isWide = true;
    }

    Chunks<std::int32_t> m_narrow;
    Chunks<std::int64_t> m_wide;
    bool m_isWide = false;
};

} // namespace db::detail
