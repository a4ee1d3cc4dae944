/*
 * Builds an uncompressed BMP in memory: 54 header bytes, written low byte first through put16 and
 * put32, then the pixel rows. The header states the sizes before any pixel exists, so the loops
 * must emit exactly rowSize bytes per row.
 */
#include "erpdb/demo/logobitmap.h"

#include <cstdint>
#include <cstdlib>

namespace erpdb {
namespace {

void put16(std::vector<unsigned char>& out, std::uint16_t value)
{
    out.push_back(static_cast<unsigned char>(value & 0xff));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xff));
}

} // namespace

std::vector<unsigned char> makeLogoBitmap(int width, int height)
{
    // BMP rows are padded to a multiple of 4 bytes: 241 pixels take 723 bytes, stored as 724.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowSize * height);
    std::vector<unsigned char> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    // Pixels start after the 14-byte file header and the 40-byte info header.
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    // A positive height means the rows are stored bottom up, so y = 0 is the lowest row.
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, pixelBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);

    // A navy field with a white ring and a green diamond on its left side.
    const int cx = height / 2, cy = height / 2, radius = height * 2 / 5;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - cx, dy = y - cy;
            const int distance2 = dx * dx + dy * dy;
            unsigned char r = 0x1f, g = 0x2a, b = 0x6b;
            if (distance2 <= radius * radius && distance2 >= (radius - 4) * (radius - 4))
                r = g = b = 0xff;
            else if (std::abs(dx) + std::abs(dy) < radius / 2)
                r = 0x2e, g = 0xa0, b = 0x4b;
            else if (x > height && (y == cy || y == cy + 1) && x < width - 8)
                r = g = b = 0xff;
            // BMP stores blue first.
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
        for (int pad = width * 3; pad < rowSize; ++pad)
            out.push_back(0);
    }
    return out;
}

} // namespace erpdb
