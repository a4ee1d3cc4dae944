#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QRawFont;

namespace report::detail {

// An embeddable TrueType program rebuilt from a face's tables: the tables a PDF reader needs,
// with the outlines of unused glyphs left out. Glyph ids stay as they are, so the text already
// written needs no remapping; empty when the face has no TrueType outlines.
class TrueTypeSubset
{
public:
    // The tables a subset is built from, as bytes of their own: read from the face on the
    // thread that meets it, they stay valid after that thread and its font engines are gone.
    struct Tables
    {
        static Tables of(const QRawFont& font);

        QString familyName;
        QByteArray cvt;
        QByteArray fpgm;
        QByteArray glyf;
        QByteArray head;
        QByteArray hhea;
        QByteArray hmtx;
        QByteArray loca;
        QByteArray maxp;
        QByteArray prep;
    };

    // `used[g]` marks glyph g; glyph 0 and the parts of composite glyphs are kept as well.
    // Throws std::runtime_error for a face whose tables declare no glyphs at all.
    static QByteArray build(const Tables& font, std::vector<bool> used);
};

} // namespace report::detail
