/*
 * Cuts a TrueType face down to the glyphs in use and writes it out as a complete font file.
 * Tables::of() copies the raw tables out of the font; build() then works on those bytes alone. It
 * widens the set of used glyphs with the parts of composite ones, rewrites glyf and loca together,
 * and lays out the table directory and the bodies. The checksums come last, because they cover the
 * finished bytes. The numbers are big-endian, as the TrueType format stores them.
 */
#include "truetypesubset.h"

#include <QRawFont>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace report::detail {

namespace {

// The uchar casts matter: a plain char may be signed, and a byte of 0x80 or more would then spill
// ones into the upper bits. The caller makes sure that at + 1 is inside the table.
quint16 read16(const QByteArray& bytes, int at)
{
    return quint16((uchar(bytes[at]) << 8) | uchar(bytes[at + 1]));
}

quint32 read32(const QByteArray& bytes, int at)
{
    return (quint32(read16(bytes, at)) << 16) | read16(bytes, at + 2);
}

void append16(QByteArray& bytes, quint32 value)
{
    bytes.append(char(value >> 8)).append(char(value));
}

void append32(QByteArray& bytes, quint32 value)
{
    append16(bytes, value >> 16);
    append16(bytes, value & 0xFFFF);
}

void write32(QByteArray& bytes, int at, quint32 value)
{
    bytes[at] = char(value >> 24);
    bytes[at + 1] = char(value >> 16);
    bytes[at + 2] = char(value >> 8);
    bytes[at + 3] = char(value);
}

void padTo4(QByteArray& bytes)
{
    while (bytes.size() % 4)
        bytes.append('\0');
}

// Sum of big-endian 32-bit words, wrapping at 2^32 as the format defines it. It reads whole words,
// so `size` must be a multiple of 4; callers run padTo4() first.
quint32 checksum(const QByteArray& padded, int from, int size)
{
    quint32 sum = 0;
    for (int at = from; at < from + size; at += 4)
        sum += read32(padded, at);
    return sum;
}

// Marks the glyphs composite glyphs are built from, which the reader needs too.
void addComponents(const QByteArray& glyf, const std::vector<quint32>& offsets, std::vector<bool>& used)
{
    const int glyphs = int(used.size());
    std::vector<int> work;
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        if (used[size_t(glyph)])
            work.push_back(glyph);
    }
    // A component may itself be composite, so newly marked glyphs go back on the list. A glyph is
    // pushed only when it is first marked, so the loop ends even if glyphs refer to each other in
    // a circle.
    while (!work.empty()) {
        const int glyph = work.back();
        work.pop_back();
        const int start = int(offsets[size_t(glyph)]);
        const int end = int(offsets[size_t(glyph) + 1]);
        // A glyph starts with a 10-byte header whose first field is the contour count; a negative
        // count means a composite. Empty and simple glyphs have no parts to follow.
        if (end - start < 10 || qint16(read16(glyf, start)) >= 0)
            continue;
        int at = start + 10;
        while (at + 4 <= end) {
            const quint16 flags = read16(glyf, at);
            const quint16 component = read16(glyf, at + 2);
            at += 4;
            if (component < glyphs && !used[component]) {
                used[component] = true;
                work.push_back(component);
            }
            // The flags give the record's length: two arguments of 2 bytes or 1 byte each, then a
            // scale of 2, 4 or 8 bytes or none. Flags 0x0029 mean 4 bytes of arguments, a 2-byte
            // scale and another record after it.
            at += (flags & 0x0001) ? 4 : 2;
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020))
                break;
        }
    }
}

} // namespace

TrueTypeSubset::Tables TrueTypeSubset::Tables::of(const QRawFont& font)
{
    Tables tables;
    tables.familyName = font.familyName();
    tables.cvt = font.fontTable("cvt ");
    tables.fpgm = font.fontTable("fpgm");
    tables.glyf = font.fontTable("glyf");
    tables.head = font.fontTable("head");
    tables.hhea = font.fontTable("hhea");
    tables.hmtx = font.fontTable("hmtx");
    tables.loca = font.fontTable("loca");
    tables.maxp = font.fontTable("maxp");
    tables.prep = font.fontTable("prep");
    return tables;
}

QByteArray TrueTypeSubset::build(const Tables& font, std::vector<bool> used)
{
    QByteArray head = font.head;
    const QByteArray& maxp = font.maxp;
    const QByteArray& loca = font.loca;
    const QByteArray& glyf = font.glyf;
    // The sizes cover the fixed fields used below: the loca format at byte 50 of head and the
    // glyph count at byte 4 of maxp. A face without glyf or loca has no TrueType outlines and
    // yields an empty result.
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
        return {};
    const int glyphs = read16(maxp, 4);
    // Every TrueType font has at least the glyph drawn for missing characters.
    if (glyphs == 0)
        throw std::runtime_error(
            QStringLiteral("a fonte %1 não tem nenhum glifo").arg(font.familyName).toStdString());
    const bool longOffsets = read16(head, 50) == 1;
    // loca holds one entry more than there are glyphs, so that the last glyph has an end as well.
    if (loca.size() < (glyphs + 1) * (longOffsets ? 4 : 2))
        return {};
    std::vector<quint32> offsets(size_t(glyphs) + 1);
    for (int i = 0; i <= glyphs; ++i) {
        // The short format stores half the offset: an entry of 16 means byte 32 of glyf.
        const quint32 offset = longOffsets ? read32(loca, i * 4) : quint32(read16(loca, i * 2)) * 2;
        // Offsets are held inside glyf and never decrease, so each glyph's length below is zero or
        // more and its bytes can be copied without further checks.
        offsets[size_t(i)] = std::min<quint32>(offset, quint32(glyf.size()));
        if (i > 0 && offsets[size_t(i)] < offsets[size_t(i) - 1])
            offsets[size_t(i)] = offsets[size_t(i) - 1];
    }
    used.resize(size_t(glyphs));
    used[0] = true;
    addComponents(glyf, offsets, used);

    QByteArray newGlyf;
    QByteArray newLoca;
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        // Each glyph gets an entry, used or not. An unused one adds no bytes, so its start equals
        // the next start, which is how loca marks an empty outline, and the glyph ids keep their
        // places.
        append32(newLoca, quint32(newGlyf.size()));
        if (used[size_t(glyph)]) {
            const quint32 start = offsets[size_t(glyph)];
            newGlyf.append(glyf.constData() + start, int(offsets[size_t(glyph) + 1] - start));
            padTo4(newGlyf);
        }
    }
    append32(newLoca, quint32(newGlyf.size()));
    // The new loca has 4-byte entries whatever the face had, so head must declare the long format.
    head[50] = 0;
    head[51] = 1;
    // The whole-file adjustment must be zero while the checksums are taken; its value is written
    // in at the very end.
    write32(head, 8, 0);

    // The tables a reader needs for CID-keyed TrueType, in tag order as the directory wants.
    std::vector<std::pair<const char*, QByteArray>> tables = {
        {"cvt ", font.cvt},  {"fpgm", font.fpgm}, {"glyf", newGlyf}, {"head", head},      {"hhea", font.hhea},
        {"hmtx", font.hmtx}, {"loca", newLoca},   {"maxp", maxp},    {"prep", font.prep},
    };
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [](const auto& table) { return table.second.isEmpty(); }),
                 tables.end());
    const int count = int(tables.size());
    int power = 1;
    int selector = 0;
    // Search hints of the directory: the largest power of two not above the count, and its
    // exponent. Nine tables give 8 and 3, hence the fields 128, 3 and 16.
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    QByteArray file;
    append32(file, 0x00010000);
    append16(file, quint32(count));
    append16(file, quint32(power * 16));
    append16(file, quint32(selector));
    append16(file, quint32(count * 16 - power * 16));
    int offset = 12 + count * 16;
    int headOffset = 0;
    QByteArray body;
    for (auto& [tag, data] : tables) {
        // The directory records the length without padding, so it is taken before padTo4() changes
        // the data.
        const int size = int(data.size());
        padTo4(data);
        file.append(tag, 4);
        append32(file, checksum(data, 0, data.size()));
        append32(file, quint32(offset));
        append32(file, quint32(size));
        if (qstrcmp(tag, "head") == 0)
            headOffset = offset;
        body.append(data);
        offset += int(data.size());
    }
    file.append(body);
    // Makes the sum of the whole file come out as 0xB1B0AFBA. This has to be the last write, as
    // any later change would break the sum.
    write32(file, headOffset + 8, 0xB1B0AFBA - checksum(file, 0, file.size()));
    return file;
}

} // namespace report::detail
