#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db::detail {

/// Texts of one column, each distinct text stored once as UTF-8 and named by a number.
class TextPool
{
public:
    /// Number of the text (1 upwards), adding it when new.
    std::uint32_t intern(std::string_view utf8);
    std::string_view view(std::uint32_t id) const;
    QString text(std::uint32_t id) const;
    std::size_t count() const { return m_hashes.size(); }

private:
    void grow();

    std::string m_bytes;
    std::vector<std::size_t> m_offsets{0};
    std::vector<std::size_t> m_hashes;
    std::vector<std::uint32_t> m_slots;
};

} // namespace db::detail
