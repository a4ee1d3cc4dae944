#pragma once

#include <QtCore/qalgorithms.h>

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace db::detail {

// A growing array kept in blocks that double in size, so that growth never moves what is
// stored: another thread may read an element while later ones are added, a million-row
// fetch neither copies its values nor holds them twice, and a small one stays small.
template <typename T>
class Chunks
{
public:
    Chunks() = default;
    Chunks(Chunks&& other) noexcept
        : m_blocks(std::move(other.m_blocks))
        , m_size(std::exchange(other.m_size, 0))
    {}
    Chunks& operator=(Chunks&& other) noexcept
    {
        m_blocks = std::move(other.m_blocks);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }
    Chunks(const Chunks& other)
    {
        for (std::size_t i = 0; i < other.size(); ++i)
            push_back(other[i]);
    }
    Chunks& operator=(const Chunks& other)
    {
        Chunks copy(other);
        return *this = std::move(copy);
    }

    // A new element, value-initialised.
    T& append()
    {
        const Place place = placeOf(m_size);
        std::unique_ptr<T[]>& block = m_blocks[place.block];
        if (!block)
            block = std::make_unique<T[]>(std::size_t(1) << (firstBits + place.block));
        ++m_size;
        return block[place.offset];
    }
    void push_back(T value) { append() = std::move(value); }

    T& operator[](std::size_t index)
    {
        const Place place = placeOf(index);
        return m_blocks[place.block][place.offset];
    }
    const T& operator[](std::size_t index) const
    {
        const Place place = placeOf(index);
        return m_blocks[place.block][place.offset];
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    static constexpr unsigned firstBits = 6;
    static constexpr std::size_t maxBlocks = 64 - firstBits;

    struct Place
    {
        std::size_t block;
        std::size_t offset;
    };
    // Block b holds the indexes from 2^(firstBits + b) - 2^firstBits on.
    static Place placeOf(std::size_t index)
    {
        const quint64 shifted = quint64(index) + (quint64(1) << firstBits);
        const unsigned top = 63 - qCountLeadingZeroBits(shifted);
        return Place{top - firstBits, static_cast<std::size_t>(shifted - (quint64(1) << top))};
    }

    std::array<std::unique_ptr<T[]>, maxBlocks> m_blocks;
    std::size_t m_size = 0;
};

} // namespace db::detail
