#pragma once

#include "pdffont.h"

#include <QFont>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace report::detail {

class PdfOutput;

// The faces a document's texts use: one PdfFont per face, found from a style's font as Qt
// resolves it (Arial becoming Liberation Sans), and for a character that face lacks, the
// face Qt falls back to for it. Pages drawn on several threads share one set.
class PdfFontSet
{
public:
    // `output` names the file in the error of a font that cannot be read.
    explicit PdfFontSet(const PdfOutput& output);

    PdfFont* fontFor(const QFont& font);
    // Face and glyph for `character`, which `primary` (resolved from `font`) lacks; primary
    // and its missing glyph when no face has it.
    std::pair<PdfFont*, quint16> fallback(PdfFont* primary, const QFont& font, char32_t character);

private:
    PdfFont* fontForFace(const QRawFont& face);

    const PdfOutput& m_output;
    // Guards the maps, from any thread; a fallback holds it while Qt lays its character out.
    std::mutex m_mutex;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    std::map<QString, PdfFont*> m_byFace;
    std::map<std::pair<PdfFont*, char32_t>, std::pair<PdfFont*, quint16>> m_fallbacks;
};

} // namespace report::detail
