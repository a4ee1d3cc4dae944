#include "platform/db/detail/textpool.h"

#include <functional>

namespace db::detail {

namespace {

// Texts looked at before deciding whether repeats are common enough to share.
constexpr std::size_t sample = 65536;

std::uint32_t hashOf(std::string_view utf8)
{
    const std::size_t hash = std::hash<std::string_view>()(utf8);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

} // namespace

std::uint32_t TextPool::intern(std::string_view utf8)
{
    if (!m_sharing)
        return append(utf8);
    if (++m_calls == sample)
        checkRepeats();
    if ((count() + 1) * 2 > m_slots.size())
        grow();
    const std::uint32_t hash = hashOf(utf8);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = m_slots[slot];
        if (entry == 0) {
            const std::uint32_t id = append(utf8);
            m_slots[slot] = (std::uint64_t(hash) << 32) | id;
            return id;
        }
        const auto id = static_cast<std::uint32_t>(entry);
        if (static_cast<std::uint32_t>(entry >> 32) == hash && view(id) == utf8)
            return id;
    }
}

QString TextPool::text(std::uint32_t id) const
{
    const std::string_view bytes = view(id);
    if (!m_sharing || bytes.empty())
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (m_converted.size() < count())
        m_converted.resize(count());
    QString& converted = m_converted[id - 1];
    if (converted.isNull())
        converted = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return converted;
}

void TextPool::convertAll()
{
    if (!m_sharing)
        return;
    for (std::uint32_t id = 1; id <= count(); ++id)
        text(id);
}

std::uint32_t TextPool::append(std::string_view utf8)
{
    m_bytes.append(utf8.data(), utf8.size());
    m_offsets.push_back(m_bytes.size());
    return static_cast<std::uint32_t>(count());
}

void TextPool::grow()
{
    const std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
    std::vector<std::uint64_t> table(size, 0);
    const std::size_t mask = size - 1;
    for (const std::uint64_t entry : m_slots) {
        if (entry == 0)
            continue;
        std::size_t slot = (entry >> 32) & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = entry;
    }
    m_slots.swap(table);
}

void TextPool::checkRepeats()
{
    if (count() * 2 > sample) {
        m_sharing = false;
        m_slots = {};
        m_converted = {};
    }
}

} // namespace db::detail
