/*
 * Finds or makes the one PdfFont of a face, and remembers which face and glyph stand in for a
 * character the primary lacks. Both public look-ups lock the mutex, then go through fontForFace().
 * The pointers handed out last as long as the set: fonts are held by unique_ptr and never removed.
 */
#include "pdffontset.h"

#include "pdfoutput.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace report::detail {

PdfFontSet::PdfFontSet(const PdfOutput& output)
    : m_output(output)
{}

PdfFont* PdfFontSet::fontFor(const QFont& font)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const QRawFont face = QRawFont::fromFont(font);
    if (!face.isValid())
        m_output.fail(QStringLiteral("fonte %1 indisponível").arg(font.family()));
    return fontForFace(face);
}

PdfFont* PdfFontSet::fontForFace(const QRawFont& face)
{
    // The caller must hold m_mutex, which is not recursive. Size is not in the key, so a style at
    // 8 and 12 points shares one PdfFont.
    const QString key = PdfFont::postScriptName(face) + QLatin1Char('|') + QString::number(face.weight())
                        + QLatin1Char('|') + QString::number(int(face.style()));
    auto found = m_byFace.find(key);
    if (found == m_byFace.end()) {
        m_fonts.push_back(std::make_unique<PdfFont>(face));
        found = m_byFace.emplace(key, m_fonts.back().get()).first;
    }
    return found->second;
}

std::pair<PdfFont*, quint16> PdfFontSet::fallback(PdfFont* primary, const QFont& font, char32_t character)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto key = std::make_pair(primary, character);
    auto found = m_fallbacks.find(key);
    if (found != m_fallbacks.end())
        return found->second;
    std::pair<PdfFont*, quint16> result(primary, PdfFont::kMissing);
    // Qt's own layout picks the fallback face, as it does on screen.
    QTextLayout layout(QString::fromUcs4(&character, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        // Glyph 0 means missing, and a character shaped into several glyphs cannot be returned as
        // one.
        if (glyphs.size() != 1 || glyphs.front() == 0 || glyphs.front() > 0xFFFE)
            continue;
        PdfFont* face = fontForFace(run.rawFont());
        // Shaping may substitute a glyph; it counts only when the face's own table agrees.
        if (face->glyph(character) == quint16(glyphs.front()))
            result = {face, quint16(glyphs.front())};
    }
    // Misses are stored too, sparing another layout.
    m_fallbacks.emplace(key, result);
    return result;
}

} // namespace report::detail
