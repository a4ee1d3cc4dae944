/*
 * Holds one face's metrics, character map and kerning, and writes the face into the PDF as a
 * subset. The constructor copies what drawing needs out of the QRawFont tables into sorted or
 * indexed vectors, with lengths in ems, so the look-ups are plain searches. m_unicode joins
 * drawing and output: it has an entry for each glyph, 0 until the glyph is marked used, and
 * write() derives from it the subset, the widths and the map back to text. write() therefore has
 * to come after the last glyph is marked.
 */
#include "pdffont.h"

#include "deflater.h"
#include "pdfoutput.h"
#include "truetypesubset.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace report::detail {

namespace {

// Reads a big-endian signed value, or gives the fallback when it would run past the end, which
// also covers a missing table. FF 38 gives -200; callers cast to quint16 where a field is
// unsigned.
int read16(const QByteArray& bytes, int at, int fallback)
{
    if (at + 2 > bytes.size())
        return fallback;
    return qint16((uchar(bytes[at]) << 8) | uchar(bytes[at + 1]));
}

void appendHex4(std::string& out, unsigned value)
{
    static const char hex[] = "0123456789ABCDEF";
    out.push_back(hex[(value >> 12) & 0xF]);
    out.push_back(hex[(value >> 8) & 0xF]);
    out.push_back(hex[(value >> 4) & 0xF]);
    out.push_back(hex[value & 0xF]);
}

// Above U+FFFF the map back to text takes a surrogate pair: U+1F600 becomes D83DDE00, while U+0041
// becomes 0041.
void appendUtf16(std::string& out, char32_t character)
{
    if (character > 0xFFFF) {
        appendHex4(out, QChar::highSurrogate(character));
        appendHex4(out, QChar::lowSurrogate(character));
    } else {
        appendHex4(out, unsigned(character));
    }
}

// The quint16 casts keep a low half with its top bit set from spreading its sign over the high
// half. A half past the end counts as 0.
quint32 read32(const QByteArray& bytes, int at)
{
    return (quint32(quint16(read16(bytes, at, 0))) << 16) | quint16(read16(bytes, at + 2, 0));
}

} // namespace

PdfFont::PdfFont(const QRawFont& found)
    : m_tables(TrueTypeSubset::Tables::of(found))
    , m_os2(found.fontTable("OS/2"))
    , m_post(found.fontTable("post"))
    , m_postScriptName(postScriptName(found))
    , m_weight(found.weight())
    , m_style(found.style())
{
    QRawFont face = found;
    // The pixel size is set to this value so that Qt's pixel metrics come out in font units, and
    // dividing by it gives ems. The floor of 16 also keeps the divisor from being 0.
    m_unitsPerEm = std::max(16, int(std::lround(face.unitsPerEm())));
    face.setPixelSize(m_unitsPerEm);
    m_ascent = face.ascent() / m_unitsPerEm;
    m_descent = face.descent() / m_unitsPerEm;
    // The glyph count from maxp, at least 1. The advances sized by it bound the glyph numbers
    // accepted later, so they must be in place before the planes and kerning are read.
    const int glyphs = std::max(1, int(quint16(read16(m_tables.maxp, 4, 1))));
    QList<quint32> indexes(glyphs);
    for (int i = 0; i < glyphs; ++i)
        indexes[i] = quint32(i);
    const QList<QPointF> advances = face.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
    m_advances.resize(size_t(glyphs));
    for (int i = 0; i < glyphs && i < advances.size(); ++i)
        m_advances[size_t(i)] = float(advances[i].x() / m_unitsPerEm);
    if (!m_advances.empty())
        m_widest = *std::max_element(m_advances.begin(), m_advances.end());
    m_unicode.assign(size_t(glyphs), 0);
    readPlane(face);
    readOtherPlanes(face.fontTable("cmap"));
    readKerning(face.fontTable("kern"));
}

// The whole basic plane up front, so look-ups from several threads only read the table.
void PdfFont::readPlane(const QRawFont& face)
{
    m_bmp.assign(0x10000, kMissing);
    QList<QChar> units;
    units.reserve(0x10000);
    for (char32_t character = 0; character < 0x10000; ++character) {
        if (!QChar::isSurrogate(character))
            units.append(QChar(char16_t(character)));
    }
    QList<quint32> indexes(units.size());
    int count = int(indexes.size());
    // Glyphs are paired with characters by position, which works only if Qt returns one for each
    // of the 63488 units. Otherwise the characters are looked up singly.
    if (!face.glyphIndexesForChars(units.constData(), int(units.size()), indexes.data(), &count)
        || count != units.size()) {
        for (const QChar unit : units)
            m_bmp[unit.unicode()] = lookUp(face, unit.unicode());
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (indexes[i] < m_advances.size())
            m_bmp[units[i].unicode()] = quint16(indexes[i]);
    }
}

// Qt kerns texts on screen; the PDF applies the same pairs so texts end where they do there.
// Only the classic kern table is read, horizontal format 0 pairs.
void PdfFont::readKerning(const QByteArray& kern)
{
    if (read16(kern, 0, -1) != 0)
        return;
    const int tables = quint16(read16(kern, 2, 0));
    std::vector<std::pair<quint32, float>> pairs;
    int at = 4;
    for (int table = 0; table < tables && at + 6 <= kern.size(); ++table) {
        const int length = quint16(read16(kern, at + 2, 0));
        const int coverage = quint16(read16(kern, at + 4, 0));
        if ((coverage >> 8) == 0 && (coverage & 0x7) == 1) {
            const int count = quint16(read16(kern, at + 6, 0));
            // Stops at the end of the table even if the count promises more. An entry takes 6
            // bytes: left glyph, right glyph and an adjustment in font units.
            for (int i = 0; i < count && at + 14 + i * 6 + 6 <= kern.size(); ++i) {
                const int entry = at + 14 + i * 6;
                const quint32 key = (quint32(quint16(read16(kern, entry, 0))) << 16)
                                    | quint16(read16(kern, entry + 2, 0));
                pairs.emplace_back(key, float(read16(kern, entry + 4, 0)) / float(m_unitsPerEm));
            }
        }
        // A step of at least 6, the size of the subtable header, keeps the loop moving when a
        // length is 0.
        at += std::max(length, 6);
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, value] : pairs) {
        m_kernPairs.push_back(key);
        m_kernValues.push_back(value);
    }
    // Holds the index of the first pair for each left glyph, with one slot extra so the last glyph
    // has an end too. Pairs with left glyphs 2, 2, 5 in a face of 7 glyphs give 0 0 0 2 2 2 3 3:
    // glyph 2 owns [0, 2), glyph 5 owns [2, 3) and glyph 4 an empty range.
    m_kernStarts.resize(m_advances.size() + 1);
    size_t pair = 0;
    for (size_t left = 0; left < m_kernStarts.size(); ++left) {
        while (pair < m_kernPairs.size() && (m_kernPairs[pair] >> 16) < left)
            ++pair;
        m_kernStarts[left] = quint32(pair);
    }
}

// Searches only the pairs of `left`; the pair (2, 5) has the key 0x00020005, and no match gives 0.
// Needs `left` within the face's glyphs and m_kernStarts filled, which readKerning() leaves empty
// for a table version it does not read.
float PdfFont::lookUpKerning(quint16 left, quint16 right) const
{
    const quint32 key = (quint32(left) << 16) | right;
    const auto end = m_kernPairs.begin() + m_kernStarts[left + 1u];
    const auto found = std::lower_bound(m_kernPairs.begin() + m_kernStarts[left], end, key);
    return found != end && *found == key ? m_kernValues[size_t(found - m_kernPairs.begin())] : 0.0f;
}

// Takes the first non-empty name with ID 6 that fits in the table: UTF-16 for platform 3, single
// bytes for platform 1. With none, the name is made from the family, so a bold italic "Some Face"
// becomes SomeFace-BoldItalic.
QString PdfFont::postScriptName(const QRawFont& face)
{
    const QByteArray names = face.fontTable("name");
    const int count = quint16(read16(names, 2, 0));
    const int strings = quint16(read16(names, 4, 0));
    for (int i = 0; i < count; ++i) {
        const int record = 6 + i * 12;
        const int platform = read16(names, record, -1);
        const int length = quint16(read16(names, record + 8, 0));
        const int at = strings + quint16(read16(names, record + 10, 0));
        if (read16(names, record + 6, 0) != 6 || (platform != 1 && platform != 3)
            || at + length > names.size())
            continue;
        QString name;
        if (platform == 3) {
            for (int j = 0; j + 1 < length; j += 2)
                name.append(QChar(char16_t(quint16(read16(names, at + j, 0)))));
        } else {
            name = QString::fromLatin1(names.constData() + at, length);
        }
        if (!name.isEmpty())
            return name;
    }
    QString name = face.familyName().remove(QLatin1Char(' '));
    const bool bold = face.weight() >= QFont::Bold;
    const bool italic = face.style() != QFont::StyleNormal;
    if (bold || italic)
        name += QLatin1String("-") + (bold ? "Bold" : "") + (italic ? "Italic" : "");
    return name;
}

// Beyond the basic plane a face maps characters only through a format 12 subtable, read here
// into groups so that look-ups need neither the face nor a lock.
void PdfFont::readOtherPlanes(const QByteArray& cmap)
{
    const int tables = quint16(read16(cmap, 2, 0));
    for (int i = 0; i < tables; ++i) {
        const int record = 4 + i * 8;
        const int platform = read16(cmap, record, -1);
        const int encoding = read16(cmap, record + 2, -1);
        if (!(platform == 3 && encoding == 10) && !(platform == 0 && (encoding == 4 || encoding == 6)))
            continue;
        const qint64 at = read32(cmap, record + 4);
        // Only the first format 12 subtable found is used; one of another format is passed over.
        if (at > cmap.size() || read16(cmap, int(at), 0) != 12)
            continue;
        const quint32 count = read32(cmap, int(at) + 12);
        for (quint32 group = 0; group < count && at + 16 + (qint64(group) + 1) * 12 <= cmap.size(); ++group) {
            const int entry = int(at + 16 + qint64(group) * 12);
            const char32_t first = read32(cmap, entry);
            const char32_t last = read32(cmap, entry + 4);
            const quint32 glyph = read32(cmap, entry + 8);
            if (last < 0x10000 || first > last)
                continue;
            // Trims off what m_bmp already covers and moves the glyph along: a group from FF00 to
            // 10010 starting at glyph 100 is kept from 10000 with glyph 356.
            const char32_t from = std::max<char32_t>(first, 0x10000);
            m_otherPlanes.push_back({from, last, glyph + (from - first)});
        }
        std::sort(m_otherPlanes.begin(), m_otherPlanes.end(),
                  [](const CharacterGroup& a, const CharacterGroup& b) { return a.first < b.first; });
        return;
    }
}

quint16 PdfFont::lookUpOtherPlane(char32_t character) const
{
    // Finds the first group starting past the character, so the one before it is the only
    // candidate; this relies on the sort in readOtherPlanes(). With a group from 1F600 to 1F64F at
    // glyph 500, 1F602 gives 502.
    const auto after = std::upper_bound(
        m_otherPlanes.begin(), m_otherPlanes.end(), character,
        [](char32_t wanted, const CharacterGroup& group) { return wanted < group.first; });
    if (after == m_otherPlanes.begin() || character > (after - 1)->last)
        return kMissing;
    const quint32 glyph = (after - 1)->glyph + (character - (after - 1)->first);
    return glyph < m_advances.size() ? quint16(glyph) : kMissing;
}

quint16 PdfFont::lookUp(const QRawFont& face, char32_t character) const
{
    QChar units[2];
    int unitCount = 1;
    if (character > 0xFFFF) {
        units[0] = QChar(QChar::highSurrogate(character));
        units[1] = QChar(QChar::lowSurrogate(character));
        unitCount = 2;
    } else {
        units[0] = QChar(char16_t(character));
    }
    // Qt wants room for one glyph per UTF-16 unit, though a surrogate pair gives one.
    quint32 indexes[2] = {0, 0};
    int count = 2;
    quint32 index = kMissing;
    if (face.glyphIndexesForChars(units, unitCount, indexes, &count) && count >= 1
        && indexes[0] < m_advances.size())
        index = indexes[0];
    return quint16(index);
}

std::string PdfFont::baseFont(int number) const
{
    // The six-letter tag marks a subset; it varies with the face so two subsets never clash.
    const uint hash = qHash(m_tables.familyName) ^ uint(m_weight * 31 + m_style * 7 + number);
    std::string name;
    // Each letter takes the hash shifted by 5 more bits, modulo 26. `number` goes into the hash,
    // so faces alike in name, weight and style still differ in its input.
    for (int i = 0; i < 6; ++i)
        name.push_back(char('A' + (hash >> (i * 5)) % 26));
    name.push_back('+');
    for (const QChar c : m_postScriptName) {
        // Only the characters a PDF name may hold unescaped.
        if (c.unicode() > 32 && c.unicode() < 127 && !QStringLiteral("()<>[]{}/%#").contains(c))
            name.push_back(char(c.unicode()));
    }
    return name;
}

// Lists advances in thousandths of an em, in runs of adjacent glyphs. Glyphs 0, 5 and 6 with
// advances 0.5, 0.25 and 0.6 give [0 [500] and, on a new line, 5 [250 600]]. Glyph 0 is listed
// even when not marked, so a run is open when the closing ]] is written.
std::string PdfFont::widths() const
{
    PdfBuffer out;
    out.append("[");
    int runEnd = -2;
    for (int glyph = 0; glyph < int(m_unicode.size()); ++glyph) {
        if (glyph != 0 && m_unicode[size_t(glyph)] == 0)
            continue;
        if (glyph != runEnd + 1) {
            if (runEnd >= 0)
                out.append("]\n");
            out.appendInt(glyph);
            out.append(" [");
        } else {
            out.append(' ');
        }
        out.appendInt(std::lround(m_advances[size_t(glyph)] * 1000.0));
        runEnd = glyph;
    }
    out.append("]]");
    return std::string(out.bytes());
}

std::string PdfFont::toUnicode() const
{
    std::string entries;
    int count = 0;
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A block states its entry count ahead of the entries, so they are gathered apart until there
    // are 100, the most one block may hold, or the glyphs run out. Glyph 0x24 drawn for A gives an
    // entry pairing 0024 with 0041.
    auto flushEntries = [&] {
        if (count == 0)
            return;
        out += std::to_string(count) + " beginbfchar\n" + entries + "endbfchar\n";
        entries.clear();
        count = 0;
    };
    for (size_t glyph = 1; glyph < m_unicode.size(); ++glyph) {
        if (m_unicode[glyph] == 0)
            continue;
        entries.push_back('<');
        appendHex4(entries, unsigned(glyph));
        entries += "> <";
        appendUtf16(entries, m_unicode[glyph]);
        entries += ">\n";
        if (++count == 100)
            flushEntries();
    }
    flushEntries();
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

void PdfFont::write(PdfOutput& output, Deflater& deflater, int objectId, int number) const
{
    const std::string name = baseFont(number);
    const int descendant = output.reserve();
    const int descriptor = output.reserve();
    const int unicodeMap = output.reserve();
    std::vector<bool> used(m_unicode.size());
    for (size_t glyph = 0; glyph < m_unicode.size(); ++glyph)
        used[glyph] = m_unicode[glyph] != 0;
    QByteArray program;
    try {
        program = TrueTypeSubset::build(m_tables, used);
    } catch (const std::runtime_error& error) {
        output.fail(QString::fromStdString(error.what()));
    }
    // An empty program leaves programId 0; the font is then described without /FontFile2 and no
    // program stream is written.
    const int programId = program.isEmpty() ? 0 : output.reserve();

    PdfBuffer& out = output.out();
    output.beginObject(objectId);
    out.append("<< /Type /Font\n/Subtype /Type0\n/BaseFont /");
    out.append(name);
    out.append("\n/Encoding /Identity-H\n/DescendantFonts [");
    out.appendRef(descendant);
    out.append("]\n/ToUnicode ");
    out.appendRef(unicodeMap);
    out.append(" >>\n");
    output.endObject();

    output.beginObject(descendant);
    out.append("<< /Type /Font\n/Subtype /CIDFontType2\n/BaseFont /");
    out.append(name);
    out.append(
        "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>\n/FontDescriptor ");
    out.appendRef(descriptor);
    out.append("\n/CIDToGIDMap /Identity\n/W ");
    out.append(widths());
    out.append(" >>\n");
    output.endObject();

    const QByteArray& head = m_tables.head;
    const QByteArray& os2 = m_os2;
    const QByteArray& post = m_post;
    // From font units to the thousandths of an em that PDF uses: in a face of 2048 units, 1434
    // becomes 700.
    const double scale = 1000.0 / m_unitsPerEm;
    auto scaled = [&](int units) { return (long long)std::lround(units * scale); };
    const bool italic = m_style != QFont::StyleNormal;
    output.beginObject(descriptor);
    out.append("<< /Type /FontDescriptor\n/FontName /");
    out.append(name);
    out.append("\n/Flags ");
    out.appendInt(italic ? 96 : 32);
    out.append("\n/FontBBox [");
    for (int at = 36; at <= 42; at += 2) {
        out.appendInt(scaled(read16(head, at, 0)));
        out.append(at < 42 ? " " : "]");
    }
    out.append("\n/ItalicAngle ");
    // The angle is a 16.16 fixed-point number, so its upper half alone gives whole degrees. -12
    // stands in for an italic face whose post table is too short.
    out.appendInt(read16(post, 4, italic ? -12 : 0));
    out.append("\n/Ascent ");
    out.appendInt(std::lround(m_ascent * 1000));
    out.append("\n/Descent ");
    out.appendInt(-std::lround(m_descent * 1000));
    out.append("\n/CapHeight ");
    // OS/2 holds a cap height from version 2 on; for an older or missing table the ascent serves
    // instead.
    out.appendInt(read16(os2, 0, 0) >= 2 ? scaled(read16(os2, 88, 700)) : std::lround(m_ascent * 1000));
    out.append("\n/StemV 80");
    if (programId) {
        out.append("\n/FontFile2 ");
        out.appendRef(programId);
    }
    out.append(" >>\n");
    output.endObject();

    std::string compressed;
    const std::string cmap = toUnicode();
    deflater.compress(cmap.data(), cmap.size(), compressed);
    output.writeStream(unicodeMap, "", compressed);
    if (programId) {
        deflater.compress(program.constData(), size_t(program.size()), compressed);
        output.writeStream(programId, "/Length1 " + std::to_string(program.size()) + "\n", compressed);
    }
}

} // namespace report::detail
