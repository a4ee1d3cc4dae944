#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db::detail {

// Texts of one column as UTF-8, named by numbers from 1. A text that repeats is stored
// once; when nearly every text differs (label numbers), the pool stops looking for
// repeats, which would cost a hash table and gain nothing.
class TextPool
{
public:
    // Number of the text, adding it when new.
    std::uint32_t intern(std::string_view utf8);
    std::string_view view(std::uint32_t id) const
    {
        const std::size_t begin = m_offsets[id - 1];
        return std::string_view(m_bytes.data() + begin, m_offsets[id] - begin);
    }
    // Repeated texts are converted once and then shared.
    QString text(std::uint32_t id) const;
    // Converts every repeated text now: text() then only reads, so several threads may call
    // it at once until the next text is added.
    void convertAll();
    std::size_t count() const { return m_offsets.size() - 1; }
    bool sharesRepeats() const { return m_sharing; }

private:
    std::uint32_t append(std::string_view utf8);
    void grow();
    void checkRepeats();

    std::string m_bytes;
    std::vector<std::size_t> m_offsets{0};
    // Each slot: the text's 32-bit hash above its number; 0 when empty.
    std::vector<std::uint64_t> m_slots;
    mutable std::vector<QString> m_converted;
    std::size_t m_calls = 0;
    bool m_sharing = true;
};

} // namespace db::detail
