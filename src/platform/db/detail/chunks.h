#pragma once

#include <cstddef>
#include <vector>

namespace db::detail {

// A growing array kept in fixed-size blocks, so that growth never moves what is stored;
// a million-row fetch then neither copies its columns nor holds them twice.
template <typename T>
class Chunks
{
public:
    void push_back(const T& value)
    {
        if (m_blocks.empty() || m_blocks.back().size() == blockSize) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(blockSize);
        }
        m_blocks.back().push_back(value);
        ++m_size;
    }

    T& operator[](std::size_t index) { return m_blocks[index >> blockBits][index & blockMask]; }
    const T& operator[](std::size_t index) const { return m_blocks[index >> blockBits][index & blockMask]; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    static constexpr std::size_t blockBits = 14;
    static constexpr std::size_t blockSize = std::size_t(1) << blockBits;
    static constexpr std::size_t blockMask = blockSize - 1;

    std::vector<std::vector<T>> m_blocks;
    std::size_t m_size = 0;
};

} // namespace db::detail
