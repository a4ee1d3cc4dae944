#pragma once

#include "truetypesubset.h"

#include <QRawFont>

#include <string>
#include <vector>

namespace report::detail {

class Deflater;
class PdfOutput;

// One TrueType face embedded as a Type0 font with Identity-H glyph codes: maps characters to
// glyph ids and advances through flat tables, records the glyphs used with the character each
// stands for, and writes the font's objects (subset program, widths, ToUnicode) at the end.
// It reads all it needs of the face when made, into tables of its own, and keeps no font
// object: the thread that met the face may end before the document is written. Its look-ups
// may run on several threads at once; markUsed() and write() belong to the one thread that
// writes the document.
class PdfFont
{
public:
    static constexpr quint16 kMissing = 0;

    explicit PdfFont(const QRawFont& face);

    // The face's PostScript name, from its name table; the family name when it has none.
    static QString postScriptName(const QRawFont& face);

    int glyphCount() const { return int(m_advances.size()); }
    // Glyph id of a character, kMissing when the face has none.
    quint16 glyph(char32_t character) const
    {
        return character < m_bmp.size() ? m_bmp[character] : lookUpOtherPlane(character);
    }
    // Widest advance of the face in ems.
    float widest() const { return m_widest; }
    // Advance of a glyph in ems.
    float advance(quint16 glyph) const
    {
        return glyph < m_advances.size() ? m_advances[glyph] : m_defaultAdvance;
    }
    // Kerning of a glyph pair in ems, from the face's kern table; 0 for most pairs.
    float kerning(quint16 left, quint16 right) const
    {
        return size_t(left) + 1 < m_kernStarts.size() && m_kernStarts[left] != m_kernStarts[left + 1u]
                   ? lookUpKerning(left, right)
                   : 0.0f;
    }
    // Line metrics in ems, as Qt lays the face out.
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    void markUsed(quint16 glyph, char32_t character)
    {
        if (glyph < m_unicode.size() && m_unicode[glyph] == 0)
            m_unicode[glyph] = character;
    }
    // Font dictionary (object `objectId`), descendant CID font, descriptor, program and
    // ToUnicode map; `number` tells the subset's name from other faces' subsets.
    void write(PdfOutput& output, Deflater& deflater, int objectId, int number) const;

private:
    // A run of characters beyond the basic plane mapped to consecutive glyphs.
    struct CharacterGroup
    {
        char32_t first = 0;
        char32_t last = 0;
        quint32 glyph = 0;
    };

    void readPlane(const QRawFont& face);
    quint16 lookUp(const QRawFont& face, char32_t character) const;
    void readOtherPlanes(const QByteArray& cmap);
    quint16 lookUpOtherPlane(char32_t character) const;
    float lookUpKerning(quint16 left, quint16 right) const;
    void readKerning(const QByteArray& kern);
    std::string baseFont(int number) const;
    std::string widths() const;
    std::string toUnicode() const;

    TrueTypeSubset::Tables m_tables;
    QByteArray m_os2;
    QByteArray m_post;
    QString m_postScriptName;
    int m_weight = 0;
    QFont::Style m_style = QFont::StyleNormal;
    int m_unitsPerEm = 1000;
    std::vector<quint16> m_bmp;
    // From the face's cmap (format 12), sorted.
    std::vector<CharacterGroup> m_otherPlanes;
    std::vector<float> m_advances;
    float m_defaultAdvance = 0.5f;
    float m_widest = 1.0f;
    std::vector<char32_t> m_unicode;
    std::vector<quint32> m_kernPairs; // sorted, left << 16 | right
    // Where each left glyph's pairs start in m_kernPairs, and one past the last glyph's end.
    std::vector<quint32> m_kernStarts;
    std::vector<float> m_kernValues;
    double m_ascent = 0.8;
    double m_descent = 0.2;
};

} // namespace report::detail
