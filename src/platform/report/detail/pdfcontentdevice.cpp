/*
 * Turns a page's texts, lines, boxes and images into a compressed PDF content stream. beginPage()
 * resets the page, the drawing calls append operators to m_content, and endPage() compresses them
 * into m_page.stream. For text, setTextStyle() comes first; textWidth() may follow, and the next
 * drawText() reuses the glyphs it mapped. m_state mirrors the graphics state already written, so
 * unchanged colours, fonts and line widths are not repeated. Page-count texts are not drawn but
 * set aside in m_page.
 */
#include "pdfcontentdevice.h"

#include "../styletable.h"
#include "deflater.h"
#include "pdfbuffer.h"
#include "pdffontset.h"
#include "textplacement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace report::detail {

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 10 mm is about 28.35 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Whole hundredths compare and subtract exactly, which the font size, line width and text position
// rely on: 12.5 becomes 1250.
long long hundredths(double value)
{
    return std::llround(value * 100.0);
}

// What follows the backslash of each byte a literal string escapes; 0 for a byte as it is.
constexpr std::array<char, 256> kEscapes = [] {
    // Unescaped brackets or backslashes would upset the string's syntax, and a PDF reader takes a
    // bare carriage return in a string for a line feed.
    std::array<char, 256> escapes{};
    escapes['('] = '(';
    escapes[')'] = ')';
    escapes['\\'] = '\\';
    escapes['\r'] = 'r';
    return escapes;
}();

void appendGlyphCodes(PdfBuffer& out, const quint16* glyphs, size_t count)
{
    // Room for every byte escaped, cut to what was written.
    const size_t start = out.size();
    // Two brackets, and for each glyph two bytes that may each need a backslash. Nothing else may
    // be appended before the truncate, as growing the buffer would leave this pointer dangling.
    char* const first = out.extend(2 + count * 4);
    char* at = first;
    const auto put = [&at](unsigned char byte) {
        if (const char escaped = kEscapes[byte]) {
            *at++ = '\\';
            *at++ = escaped;
        } else {
            *at++ = char(byte);
        }
    };
    *at++ = '(';
    for (size_t i = 0; i < count; ++i) {
        // High byte first: glyph 0x0128 gives 0x01 and then 0x28, which is an opening bracket and
        // gets a backslash.
        put(glyphs[i] >> 8);
        put(glyphs[i] & 0xFF);
    }
    *at++ = ')';
    out.truncate(start + size_t(at - first));
}

// Glyph ids as the two-byte codes of Identity-H, with the kerning between them.
void appendGlyphs(PdfBuffer& out, const quint16* glyphs, const int* kerns, size_t count)
{
    // The first kern is left out because nothing precedes it in the run; mapText() stores 0 there.
    // A run holds at least one glyph, so the range is valid.
    if (std::all_of(kerns + 1, kerns + count, [](int kern) { return kern == 0; })) {
        appendGlyphCodes(out, glyphs, count);
        out.append("Tj\n");
        return;
    }
    out.append('[');
    size_t from = 0;
    // Goes one past the last glyph to flush the final piece. Kerns 0, 0, 40, 0 give glyphs 0 and
    // 1, the number 40, then glyphs 2 and 3.
    for (size_t i = 1; i <= count; ++i) {
        if (i < count && kerns[i] == 0)
            continue;
        appendGlyphCodes(out, glyphs + from, i - from);
        if (i < count)
            out.appendInt(kerns[i]);
        from = i;
    }
    out.append("]TJ\n");
}

} // namespace

PdfContentDevice::PdfContentDevice(PdfFontSet& fonts, int compression)
    : m_fonts(fonts)
    , m_deflater(std::make_unique<Deflater>(compression))
    , m_content(std::make_unique<PdfBuffer>())
{}

PdfContentDevice::~PdfContentDevice() = default;

double PdfContentDevice::x(double mm) const
{
    return mm * kPointsPerMm;
}

double PdfContentDevice::y(double mm) const
{
    // Layout runs down from the top, PDF up from the bottom: 10 mm down an 842 point page is about
    // 813.65.
    return m_page.heightPt - mm * kPointsPerMm;
}

void PdfContentDevice::beginPage(const QSizeF& sizeMm, const StyleTable& styles)
{
    // Style indices have meaning only within their table, so another table discards the cached
    // fonts; the same table keeps them across pages.
    if (m_styleTable != &styles) {
        m_styleTable = &styles;
        m_styleFonts.clear();
    }
    m_page.fonts.clear();
    m_page.images.clear();
    // m_seen is not reset along with this list, so a glyph recorded on an earlier page is not
    // listed again.
    m_page.glyphs.clear();
    m_page.waitingTexts.clear();
    // Whole points, as paper sizes are given in PDF files (A4 is 595 x 842).
    m_page.widthPt = std::round(sizeMm.width() * kPointsPerMm);
    m_page.heightPt = std::round(sizeMm.height() * kPointsPerMm);
    m_content->clear();
    // Each page's content stream starts from PDF's default graphics state, so nothing the last
    // page set still holds.
    m_state = State();
    m_inText = false;
    m_mapped = false;
}

void PdfContentDevice::endPage()
{
    // An open text object has to be closed before the bytes are compressed.
    endText();
    const std::string_view content = m_content->bytes();
    m_deflater->compress(content.data(), content.size(), m_page.stream);
}

// Has to run before textWidth() or drawText(), which read the cached entry of the current style.
// The font is resolved on a style's first use only.
PageDevice::FontExtent PdfContentDevice::setTextStyle(int style)
{
    if (size_t(style) >= m_styleFonts.size())
        m_styleFonts.resize(size_t(style) + 1);
    StyleFont& entry = m_styleFonts[size_t(style)];
    if (!entry.font) {
        const Style& text = m_styleTable->at(style);
        const QFont& font = text.font;
        entry.font = m_fonts.fontFor(font);
        // QFont gives no positive point size when set in pixels; 0.75 then converts at 96 pixels
        // an inch, so 16 pixels become 12 points, stored as 1200.
        entry.size = hundredths(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75);
        entry.kerning = font.kerning();
        // Font metrics are in ems: at 12 points an em is about 4.23 mm.
        const double mmPerEm = entry.size / 100.0 / kPointsPerMm;
        entry.extent = {entry.font->ascent() * mmPerEm, entry.font->descent() * mmPerEm,
                        entry.font->widest() * mmPerEm};
        entry.color = text.color.rgba();
    }
    m_textStyle = style;
    return entry.extent;
}

double PdfContentDevice::textWidth(const QString& text)
{
    // drawText() takes this result without comparing text or style, so the text measured last has
    // to be the one drawn next.
    m_mappedEm = mapText(text);
    m_mapped = true;
    return m_mappedEm * m_styleFonts[size_t(m_textStyle)].size / 100.0 / kPointsPerMm;
}

double PdfContentDevice::mapText(const QString& text)
{
    const StyleFont& styled = m_styleFonts[size_t(m_textStyle)];
    const QFont& styleFont = m_styleTable->at(m_textStyle).font;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const size_t length = size_t(text.size());
    // Written in place, at most a glyph a unit: a page maps thousands of texts.
    if (m_glyphs.size() < length) {
        m_glyphs.resize(length);
        m_kerns.resize(length);
    }
    quint16* const glyphs = m_glyphs.data();
    int* const kerns = m_kerns.data();
    size_t count = 0;
    m_runs.clear();
    double widthEm = 0.0;
    PdfFont* current = nullptr;
    for (size_t i = 0; i < length; ++i) {
        char32_t character = units[i];
        // Both halves of a surrogate pair make one character and one glyph: D83D DE00 becomes
        // U+1F600. The extra increment skips the second half.
        if (QChar::isHighSurrogate(character) && i + 1 < length && QChar::isLowSurrogate(units[i + 1]))
            character = QChar::surrogateToUcs4(char16_t(character), units[++i]);
        if (character < 0x20)
            continue;
        PdfFont* font = styled.font;
        quint16 glyph = font->glyph(character);
        if (glyph == PdfFont::kMissing)
            std::tie(font, glyph) = m_fonts.fallback(styled.font, styleFont, character);
        if (font != m_seenFont)
            seeFont(font);
        // The bit set has room for the font's own glyph count only, so an id beyond it is not
        // recorded.
        if (glyph < m_seenGlyphCount) {
            // Glyph 130 is bit 2 of word 2. Only the first character met for a glyph is listed
            // with it.
            std::uint64_t& word = m_seenGlyphs[glyph >> 6];
            const std::uint64_t bit = std::uint64_t(1) << (glyph & 63);
            if (!(word & bit)) {
                word |= bit;
                m_page.glyphs.push_back({font, glyph, character});
            }
        }
        widthEm += font->advance(glyph);
        int kern = 0;
        // Kerning applies within one font, so a new run starts at 0. The other branch has a glyph
        // before it, as `current` starts null and the first glyph opens a run.
        if (font != current) {
            m_runs.emplace_back(font, count);
            current = font;
        } else if (styled.kerning) {
            const float pair = font->kerning(glyphs[count - 1], glyph);
            if (pair != 0.0f) {
                // TJ subtracts its numbers, in thousandths of an em, so the sign flips: a pair of
                // -0.08 gives 80 and narrows the text by 0.08. Using the rounded number for the
                // width keeps it equal to what is written.
                kern = -int(std::lround(pair * 1000.0f));
                widthEm -= kern / 1000.0;
            }
        }
        glyphs[count] = glyph;
        kerns[count] = kern;
        ++count;
    }
    m_glyphCount = count;
    return widthEm;
}

void PdfContentDevice::seeFont(PdfFont* font)
{
    std::vector<std::uint64_t>& seen = m_seen[font];
    // Sized once per font, one bit a glyph, rounded up: 130 glyphs take three words. The pointer
    // kept below relies on the vector not being resized later.
    if (seen.empty())
        seen.resize((size_t(font->glyphCount()) + 63) / 64);
    m_seenGlyphs = seen.data();
    m_seenGlyphCount = size_t(font->glyphCount());
    m_seenFont = font;
}

int PdfContentDevice::fontNumber(PdfFont* font)
{
    auto found = std::find(m_page.fonts.begin(), m_page.fonts.end(), font);
    if (found == m_page.fonts.end())
        found = m_page.fonts.insert(found, font);
    // Numbered from 1 in order of first use on the page, so the list's order must not change once
    // a number is written.
    return int(found - m_page.fonts.begin()) + 1;
}

void PdfContentDevice::drawText(const QString& text, const TextPlacement& placement)
{
    if (!m_mapped)
        mapText(text);
    m_mapped = false;
    if (m_glyphCount == 0)
        return;
    const StyleFont& styled = m_styleFonts[size_t(m_textStyle)];
    PdfBuffer& out = *m_content;
    State saved;
    // Narrowing and clipping live in a saved graphics state, so the next text starts plain.
    const bool narrowed = placement.scale != 1.0;
    if (narrowed) {
        // q and Q may not stand inside a text object, so any open one is closed first.
        endText();
        saved = m_state;
        out.append("q\n");
        if (placement.overflows) {
            const QRectF& clip = placement.clip;
            // PDF rectangles start at their lower left corner, hence bottom() for the vertical
            // position.
            appendRect(QRectF(x(clip.left()), y(clip.bottom()), clip.width() * kPointsPerMm,
                              clip.height() * kPointsPerMm));
            out.append(" re W n\n");
        }
    }
    setFill(styled.color);
    beginText();
    if (narrowed) {
        // Tz takes a percentage: a scale of 0.85 becomes 8500 hundredths, written as "85".
        out.appendFixed(std::llround(placement.scale * 10000.0), 2);
        out.append(" Tz\n");
    }
    const long long tx = hundredths(x(placement.x));
    const long long ty = hundredths(y(placement.baseline));
    // Td moves from the start of the previous line, not from the end of its glyphs: after a text
    // at 100, one at 150.5 writes 50.5. Differences of rounded positions keep errors from adding
    // up.
    out.appendFixed(tx - m_lineX, 2);
    out.append(' ');
    out.appendFixed(ty - m_lineY, 2);
    out.append(" Td\n");
    m_lineX = tx;
    m_lineY = ty;
    for (size_t run = 0; run < m_runs.size(); ++run) {
        PdfFont* font = m_runs[run].first;
        if (font != m_state.font || styled.size != m_state.fontSize) {
            out.append("/F");
            out.appendInt(fontNumber(font));
            out.append(' ');
            out.appendFixed(styled.size, 2);
            out.append(" Tf\n");
            m_state.font = font;
            m_state.fontSize = styled.size;
        }
        const size_t from = m_runs[run].second;
        // A run ends where the next one starts, and the last at the glyph count.
        const size_t to = run + 1 < m_runs.size() ? m_runs[run + 1].second : m_glyphCount;
        appendGlyphs(out, m_glyphs.data() + from, m_kerns.data() + from, to - from);
    }
    if (narrowed) {
        endText();
        out.append("Q\n");
        // Q brings back the colours and font from before q, so the mirror has to go back too, or
        // later texts would omit operators they need.
        m_state = saved;
    }
}

void PdfContentDevice::drawLine(const QPointF& from, const QPointF& to, int style)
{
    const Style& line = m_styleTable->at(style);
    // Paths may not be drawn inside a text object; the same holds for drawRect().
    endText();
    PdfBuffer& out = *m_content;
    setStroke(line.color.rgba());
    setLineWidth(line.penWidthPt);
    out.appendNumber(x(from.x()));
    out.append(' ');
    out.appendNumber(y(from.y()));
    out.append(" m ");
    out.appendNumber(x(to.x()));
    out.append(' ');
    out.appendNumber(y(to.y()));
    out.append(" l S\n");
}

void PdfContentDevice::drawRect(const QRectF& rect, int style)
{
    const Style& box = m_styleTable->at(style);
    // A pen width of 0 counts as no outline here, whereas PDF would stroke its thinnest line.
    const bool stroke = box.penWidthPt > 0 && box.color.isValid();
    const bool fill = box.fill.isValid();
    if (!stroke && !fill)
        return;
    endText();
    PdfBuffer& out = *m_content;
    if (stroke) {
        setStroke(box.color.rgba());
        setLineWidth(box.penWidthPt);
    }
    if (fill)
        setFill(box.fill.rgba());
    const QRectF normalized = rect.normalized();
    appendRect(QRectF(x(normalized.left()), y(normalized.bottom()), normalized.width() * kPointsPerMm,
                      normalized.height() * kPointsPerMm));
    out.append(stroke && fill ? " re B\n" : stroke ? " re S\n" : " re f\n");
}

void PdfContentDevice::drawImage(const QRectF& rect, const QImage& image)
{
    if (image.isNull())
        return;
    // Equal cache keys mean the same image contents, so an image repeated on the page keeps one
    // entry and one number.
    auto found = std::find_if(m_page.images.begin(), m_page.images.end(),
                              [&image](const QImage& other) { return other.cacheKey() == image.cacheKey(); });
    if (found == m_page.images.end())
        found = m_page.images.insert(found, image);
    endText();
    PdfBuffer& out = *m_content;
    const QRectF normalized = rect.normalized();
    // An image fills a unit square, which this matrix scales and moves: 20 x 10 mm gives 56.69 0 0
    // 28.35, then the lower left corner. q and Q confine the matrix to this image.
    out.append("q ");
    out.appendNumber(normalized.width() * kPointsPerMm);
    out.append(" 0 0 ");
    out.appendNumber(normalized.height() * kPointsPerMm);
    out.append(' ');
    out.appendNumber(x(normalized.left()));
    out.append(' ');
    out.appendNumber(y(normalized.bottom()));
    out.append(" cm /I");
    out.appendInt(int(found - m_page.images.begin()) + 1);
    out.append(" Do Q\n");
}

void PdfContentDevice::drawPageCountText(const QRectF& rect, int style,
                                         const std::shared_ptr<const PageCountText>& text)
{
    m_page.waitingTexts.push_back({rect, m_styleTable->at(style), text});
}

void PdfContentDevice::beginText()
{
    if (m_inText)
        return;
    m_content->append("BT\n");
    m_inText = true;
    // BT resets the text position to the origin, so the first Td after it is absolute.
    m_lineX = 0;
    m_lineY = 0;
}

void PdfContentDevice::endText()
{
    if (!m_inText)
        return;
    m_content->append("ET\n");
    m_inText = false;
}

// Colour operators are allowed inside a text object, so texts of different colours can share one.
void PdfContentDevice::setFill(QRgb color)
{
    if (color == m_state.fill)
        return;
    appendColor(color);
    m_content->append(" rg\n");
    m_state.fill = color;
}

void PdfContentDevice::setStroke(QRgb color)
{
    if (color == m_state.stroke)
        return;
    appendColor(color);
    m_content->append(" RG\n");
    m_state.stroke = color;
}

void PdfContentDevice::setLineWidth(double points)
{
    // Compared at the precision written, so widths that round alike do not repeat the operator.
    const long long width = hundredths(points);
    if (width == m_state.lineWidth)
        return;
    m_content->appendFixed(width, 2);
    m_content->append(" w\n");
    m_state.lineWidth = width;
}

void PdfContentDevice::appendColor(QRgb color)
{
    m_content->appendFraction(qRed(color) / 255.0);
    m_content->append(' ');
    m_content->appendFraction(qGreen(color) / 255.0);
    m_content->append(' ');
    m_content->appendFraction(qBlue(color) / 255.0);
}

// Expects points with the lower edge in top(), as the callers convert it.
void PdfContentDevice::appendRect(const QRectF& rect)
{
    m_content->appendNumber(rect.left());
    m_content->append(' ');
    m_content->appendNumber(rect.top());
    m_content->append(' ');
    m_content->appendNumber(rect.width());
    m_content->append(' ');
    m_content->appendNumber(rect.height());
}

} // namespace report::detail
