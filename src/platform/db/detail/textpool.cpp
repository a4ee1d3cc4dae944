#include "platform/db/detail/textpool.h"

#include <functional>

namespace db::detail {

std::uint32_t TextPool::intern(std::string_view utf8)
{
    if ((m_hashes.size() + 1) * 2 > m_slots.size())
        grow();
    const std::size_t hash = std::hash<std::string_view>()(utf8);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t id = m_slots[slot];
        if (id == 0) {
            m_bytes.append(utf8.data(), utf8.size());
            m_offsets.push_back(m_bytes.size());
            m_hashes.push_back(hash);
            m_slots[slot] = static_cast<std::uint32_t>(m_hashes.size());
            return m_slots[slot];
        }
        if (m_hashes[id - 1] == hash && view(id) == utf8)
            return id;
    }
}

std::string_view TextPool::view(std::uint32_t id) const
{
    const std::size_t begin = m_offsets[id - 1];
    return std::string_view(m_bytes.data() + begin, m_offsets[id] - begin);
}

QString TextPool::text(std::uint32_t id) const
{
    const std::string_view bytes = view(id);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void TextPool::grow()
{
    const std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
    std::vector<std::uint32_t> table(size, 0);
    const std::size_t mask = size - 1;
    for (std::uint32_t id = 1; id <= m_hashes.size(); ++id) {
        std::size_t slot = m_hashes[id - 1] & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = id;
    }
    m_slots.swap(table);
}

} // namespace db::detail
