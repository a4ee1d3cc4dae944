#pragma once

#include "pdffont.h"

#include <QFont>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace report::detail {

class Deflater;
class PdfOutput;

// The faces a document's texts use: one PdfFont per face, found from a style's font as Qt
// resolves it (Arial becoming Liberation Sans), and for a character that face lacks, the
// face Qt falls back to for it.
class PdfFontSet {
public:
    explicit PdfFontSet(PdfOutput& output);

    PdfFont* fontFor(const QFont& font);
    // Face and glyph for `character`, which `primary` (resolved from `font`) lacks; primary
    // and its missing glyph when no face has it.
    std::pair<PdfFont*, quint16> fallback(PdfFont* primary, const QFont& font, char32_t character);
    int size() const { return int(m_fonts.size()); }
    // Every font's objects, at the end of the document.
    void write(Deflater& deflater);

private:
    PdfFont* fontForFace(const QRawFont& face);

    PdfOutput& m_output;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    std::map<QString, PdfFont*> m_byFace;
    std::map<std::pair<PdfFont*, char32_t>, std::pair<PdfFont*, quint16>> m_fallbacks;
};

} // namespace report::detail
