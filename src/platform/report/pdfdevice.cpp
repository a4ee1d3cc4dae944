#include "pdfdevice.h"

#include "detail/deflater.h"
#include "detail/pdfbuffer.h"
#include "detail/pdffontset.h"
#include "detail/pdfoutput.h"
#include "detail/textplacement.h"
#include "page.h"
#include "textmetrics.h"

#include <QDateTime>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

long long hundredths(double value)
{
    return std::llround(value * 100.0);
}

void appendGlyphCodes(detail::PdfBuffer& out, const quint16* glyphs, size_t count)
{
    out.append('(');
    for (size_t i = 0; i < count; ++i) {
        for (const char byte : {char(glyphs[i] >> 8), char(glyphs[i] & 0xFF)}) {
            if (byte == '(' || byte == ')' || byte == '\\') {
                out.append('\\');
                out.append(byte);
            } else if (byte == '\r') {
                out.append("\\r");
            } else {
                out.append(byte);
            }
        }
    }
    out.append(')');
}

// Glyph ids as the two-byte codes of Identity-H, with the kerning between them.
void appendGlyphs(detail::PdfBuffer& out, const quint16* glyphs, const int* kerns, size_t count)
{
    if (std::all_of(kerns + 1, kerns + count, [](int kern) { return kern == 0; })) {
        appendGlyphCodes(out, glyphs, count);
        out.append("Tj\n");
        return;
    }
    out.append('[');
    size_t from = 0;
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

PdfDevice::PdfDevice(const QString& path, const QString& title, int compression)
    : m_output(std::make_unique<detail::PdfOutput>(path))
    , m_contentDeflater(std::make_unique<detail::Deflater>(compression))
    , m_resourceDeflater(std::make_unique<detail::Deflater>(6))
    , m_fonts(std::make_unique<detail::PdfFontSet>(*m_output))
    , m_content(std::make_unique<detail::PdfBuffer>())
    , m_title(title)
{
    TextMetrics::installFontSubstitutes();
    m_catalog = m_output->reserve();
    m_pageTree = m_output->reserve();
    m_info = m_output->reserve();
}

PdfDevice::~PdfDevice() = default;

double PdfDevice::x(double mm) const
{
    return mm * kPointsPerMm;
}

double PdfDevice::y(double mm) const
{
    return m_heightPt - mm * kPointsPerMm;
}

void PdfDevice::addPage(const Page& page)
{
    // Whole points, as paper sizes are given in PDF files (A4 is 595 x 842).
    m_widthPt = std::round(page.sizeMm().width() * kPointsPerMm);
    m_heightPt = std::round(page.sizeMm().height() * kPointsPerMm);
    if (m_styleTable != &page.styles()) {
        m_styleTable = &page.styles();
        m_styleFonts.clear();
    }
    m_content->clear();
    m_state = State();
    m_pageFonts.clear();
    m_pageImages.clear();
    for (const Primitive& primitive : page.primitives()) {
        switch (primitive.kind) {
        case Primitive::Kind::Text:
            drawText(page, primitive);
            break;
        case Primitive::Kind::Line:
            drawLine(primitive, page.style(primitive));
            break;
        case Primitive::Kind::Rect:
            drawRect(primitive, page.style(primitive));
            break;
        case Primitive::Kind::Image:
            drawImage(page, primitive);
            break;
        }
    }
    endText();
    writePage();
}

const PdfDevice::StyleFont& PdfDevice::styleFont(const Page& page, const Primitive& primitive)
{
    if (size_t(primitive.style) >= m_styleFonts.size())
        m_styleFonts.resize(size_t(primitive.style) + 1);
    StyleFont& entry = m_styleFonts[size_t(primitive.style)];
    if (!entry.font) {
        const QFont& font = page.style(primitive).font;
        entry.font = m_fonts->fontFor(font);
        entry.size = hundredths(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75);
        entry.kerning = font.kerning();
    }
    return entry;
}

void PdfDevice::drawText(const Page& page, const Primitive& primitive)
{
    const StyleFont& styled = styleFont(page, primitive);
    const Style& style = page.style(primitive);
    const QString& text = page.text(primitive);
    m_glyphs.clear();
    m_kerns.clear();
    m_runs.clear();
    double widthEm = 0.0;
    detail::PdfFont* current = nullptr;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const size_t length = size_t(text.size());
    for (size_t i = 0; i < length; ++i) {
        char32_t character = units[i];
        if (QChar::isHighSurrogate(character) && i + 1 < length && QChar::isLowSurrogate(units[i + 1]))
            character = QChar::surrogateToUcs4(char16_t(character), units[++i]);
        if (character < 0x20)
            continue;
        detail::PdfFont* font = styled.font;
        quint16 glyph = font->glyph(character);
        if (glyph == detail::PdfFont::kMissing)
            std::tie(font, glyph) = m_fonts->fallback(styled.font, style.font, character);
        font->markUsed(glyph, character);
        widthEm += font->advance(glyph);
        int kern = 0;
        if (font != current) {
            m_runs.emplace_back(font, m_glyphs.size());
            current = font;
        } else if (styled.kerning) {
            const float pair = font->kerning(m_glyphs.back(), glyph);
            kern = -int(std::lround(pair * 1000.0f));
            widthEm -= kern / 1000.0;
        }
        m_glyphs.push_back(glyph);
        m_kerns.push_back(kern);
    }
    if (m_glyphs.empty())
        return;

    const double size = styled.size / 100.0;
    const QRectF box(x(primitive.rect.left()), primitive.rect.top() * kPointsPerMm, primitive.rect.width() * kPointsPerMm,
                     primitive.rect.height() * kPointsPerMm);
    const auto placement = detail::TextPlacement::of(box, style.alignment, widthEm * size, styled.font->ascent() * size,
                                                     styled.font->descent() * size);
    detail::PdfBuffer& out = *m_content;
    State saved;
    // Narrowing and clipping live in a saved graphics state, so the next text starts plain.
    const bool narrowed = placement.scale != 1.0;
    if (narrowed) {
        endText();
        saved = m_state;
        out.append("q\n");
        if (placement.overflows) {
            appendRect(QRectF(placement.clip.left(), m_heightPt - placement.clip.bottom(), placement.clip.width(),
                              placement.clip.height()));
            out.append(" re W n\n");
        }
    }
    setFill(style.color.rgba());
    beginText();
    if (narrowed) {
        out.appendFixed(std::llround(placement.scale * 10000.0), 2);
        out.append(" Tz\n");
    }
    const long long tx = hundredths(placement.x);
    const long long ty = hundredths(m_heightPt - placement.baseline);
    out.appendFixed(tx - m_lineX, 2);
    out.append(' ');
    out.appendFixed(ty - m_lineY, 2);
    out.append(" Td\n");
    m_lineX = tx;
    m_lineY = ty;
    for (size_t run = 0; run < m_runs.size(); ++run) {
        detail::PdfFont* font = m_runs[run].first;
        if (font != m_state.font || styled.size != m_state.fontSize) {
            if (std::find(m_pageFonts.begin(), m_pageFonts.end(), font) == m_pageFonts.end())
                m_pageFonts.push_back(font);
            out.append("/F");
            out.appendInt(font->number());
            out.append(' ');
            out.appendFixed(styled.size, 2);
            out.append(" Tf\n");
            m_state.font = font;
            m_state.fontSize = styled.size;
        }
        const size_t from = m_runs[run].second;
        const size_t to = run + 1 < m_runs.size() ? m_runs[run + 1].second : m_glyphs.size();
        appendGlyphs(out, m_glyphs.data() + from, m_kerns.data() + from, to - from);
    }
    if (narrowed) {
        endText();
        out.append("Q\n");
        m_state = saved;
    }
}

void PdfDevice::drawLine(const Primitive& primitive, const Style& style)
{
    endText();
    detail::PdfBuffer& out = *m_content;
    setStroke(style.color.rgba());
    setLineWidth(style.penWidthPt);
    out.appendNumber(x(primitive.rect.left()));
    out.append(' ');
    out.appendNumber(y(primitive.rect.top()));
    out.append(" m ");
    out.appendNumber(x(primitive.rect.right()));
    out.append(' ');
    out.appendNumber(y(primitive.rect.bottom()));
    out.append(" l S\n");
}

void PdfDevice::drawRect(const Primitive& primitive, const Style& style)
{
    const bool stroke = style.penWidthPt > 0 && style.color.isValid();
    const bool fill = style.fill.isValid();
    if (!stroke && !fill)
        return;
    endText();
    detail::PdfBuffer& out = *m_content;
    if (stroke) {
        setStroke(style.color.rgba());
        setLineWidth(style.penWidthPt);
    }
    if (fill)
        setFill(style.fill.rgba());
    const QRectF rect = primitive.rect.normalized();
    appendRect(QRectF(x(rect.left()), y(rect.bottom()), rect.width() * kPointsPerMm, rect.height() * kPointsPerMm));
    out.append(stroke && fill ? " re B\n" : stroke ? " re S\n" : " re f\n");
}

void PdfDevice::drawImage(const Page& page, const Primitive& primitive)
{
    const int number = imageNumber(page, primitive);
    if (number < 0)
        return;
    endText();
    detail::PdfBuffer& out = *m_content;
    const QRectF rect = primitive.rect.normalized();
    out.append("q ");
    out.appendNumber(rect.width() * kPointsPerMm);
    out.append(" 0 0 ");
    out.appendNumber(rect.height() * kPointsPerMm);
    out.append(' ');
    out.appendNumber(x(rect.left()));
    out.append(' ');
    out.appendNumber(y(rect.bottom()));
    out.append(" cm /I");
    out.appendInt(number);
    out.append(" Do Q\n");
}

int PdfDevice::imageNumber(const Page& page, const Primitive& primitive)
{
    const QImage& image = page.image(primitive);
    if (image.isNull())
        return -1;
    auto found = m_imagesByKey.find(image.cacheKey());
    if (found == m_imagesByKey.end()) {
        // The same picture loaded again (say, a logo read per page) is still stored once.
        const auto content = std::make_tuple(qHashBits(image.constBits(), size_t(image.sizeInBytes())), image.width(),
                                             image.height(), int(image.format()));
        auto same = m_imagesByContent.find(content);
        if (same == m_imagesByContent.end())
            same = m_imagesByContent.emplace(content, writeImage(image)).first;
        found = m_imagesByKey.emplace(image.cacheKey(), same->second).first;
    }
    if (std::find(m_pageImages.begin(), m_pageImages.end(), found->second) == m_pageImages.end())
        m_pageImages.push_back(found->second);
    return found->second.first;
}

std::pair<int, int> PdfDevice::writeImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    std::string pixels;
    pixels.reserve(size_t(width) * size_t(height) * 3);
    for (int row = 0; row < height; ++row)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(row)), size_t(width) * 3);
    const std::string size =
        "/Width " + std::to_string(width) + "\n/Height " + std::to_string(height) + "\n/BitsPerComponent 8\n";
    int mask = 0;
    if (image.hasAlphaChannel()) {
        const QImage alphaImage = image.convertToFormat(QImage::Format_Alpha8);
        std::string alphas;
        alphas.reserve(size_t(width) * size_t(height));
        for (int row = 0; row < height; ++row)
            alphas.append(reinterpret_cast<const char*>(alphaImage.constScanLine(row)), size_t(width));
        mask = m_output->reserve();
        m_resourceDeflater->compress(alphas.data(), alphas.size(), m_compressed);
        m_output->writeStream(mask, "/Type /XObject\n/Subtype /Image\n" + size + "/ColorSpace /DeviceGray\n",
                              m_compressed);
    }
    const int object = m_output->reserve();
    m_resourceDeflater->compress(pixels.data(), pixels.size(), m_compressed);
    std::string dictionary = "/Type /XObject\n/Subtype /Image\n" + size + "/ColorSpace /DeviceRGB\n";
    if (mask)
        dictionary += "/SMask " + std::to_string(mask) + " 0 R\n";
    m_output->writeStream(object, dictionary, m_compressed);
    return {int(m_imagesByContent.size()) + 1, object};
}

void PdfDevice::writePage()
{
    const std::string& content = m_content->bytes();
    m_contentDeflater->compress(content.data(), content.size(), m_compressed);
    const int contents = m_output->reserve();
    m_output->writeStream(contents, "", m_compressed);

    const int page = m_output->reserve();
    m_pages.push_back(page);
    detail::PdfBuffer& out = m_output->out();
    m_output->beginObject(page);
    out.append("<< /Type /Page\n/Parent ");
    out.appendRef(m_pageTree);
    out.append("\n/MediaBox [0 0 ");
    out.appendNumber(m_widthPt);
    out.append(' ');
    out.appendNumber(m_heightPt);
    out.append("]\n/Resources <<");
    if (!m_pageFonts.empty()) {
        out.append(" /Font <<");
        for (const detail::PdfFont* font : m_pageFonts) {
            out.append(" /F");
            out.appendInt(font->number());
            out.append(' ');
            out.appendRef(font->objectId());
        }
        out.append(" >>");
    }
    if (!m_pageImages.empty()) {
        out.append(" /XObject <<");
        for (const auto& [number, object] : m_pageImages) {
            out.append(" /I");
            out.appendInt(number);
            out.append(' ');
            out.appendRef(object);
        }
        out.append(" >>");
    }
    out.append(" >>\n/Contents ");
    out.appendRef(contents);
    out.append(" >>\n");
    m_output->endObject();
}

void PdfDevice::finish()
{
    m_fonts->write(*m_resourceDeflater);
    detail::PdfBuffer& out = m_output->out();
    m_output->beginObject(m_pageTree);
    out.append("<< /Type /Pages\n/Count ");
    out.appendInt((long long)m_pages.size());
    out.append("\n/Kids [");
    for (size_t i = 0; i < m_pages.size(); ++i) {
        out.append(i % 16 == 15 ? '\n' : ' ');
        out.appendRef(m_pages[i]);
    }
    out.append("] >>\n");
    m_output->endObject();

    m_output->beginObject(m_catalog);
    out.append("<< /Type /Catalog\n/Pages ");
    out.appendRef(m_pageTree);
    out.append(" >>\n");
    m_output->endObject();

    m_output->beginObject(m_info);
    out.append("<< /Creator (ven118)\n/Producer (ven118 report)\n/CreationDate (D:");
    out.append(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString());
    out.append("Z)");
    if (!m_title.isEmpty()) {
        out.append("\n/Title ");
        out.appendTextString(std::u16string_view(reinterpret_cast<const char16_t*>(m_title.utf16()), size_t(m_title.size())));
    }
    out.append(" >>\n");
    m_output->endObject();
    m_output->finish(m_catalog, m_info);
}

void PdfDevice::beginText()
{
    if (m_inText)
        return;
    m_content->append("BT\n");
    m_inText = true;
    m_lineX = 0;
    m_lineY = 0;
}

void PdfDevice::endText()
{
    if (!m_inText)
        return;
    m_content->append("ET\n");
    m_inText = false;
}

void PdfDevice::setFill(QRgb color)
{
    if (color == m_state.fill)
        return;
    appendColor(color);
    m_content->append(" rg\n");
    m_state.fill = color;
}

void PdfDevice::setStroke(QRgb color)
{
    if (color == m_state.stroke)
        return;
    appendColor(color);
    m_content->append(" RG\n");
    m_state.stroke = color;
}

void PdfDevice::setLineWidth(double points)
{
    const long long width = hundredths(points);
    if (width == m_state.lineWidth)
        return;
    m_content->appendFixed(width, 2);
    m_content->append(" w\n");
    m_state.lineWidth = width;
}

void PdfDevice::appendColor(QRgb color)
{
    m_content->appendFraction(qRed(color) / 255.0);
    m_content->append(' ');
    m_content->appendFraction(qGreen(color) / 255.0);
    m_content->append(' ');
    m_content->appendFraction(qBlue(color) / 255.0);
}

void PdfDevice::appendRect(const QRectF& rect)
{
    m_content->appendNumber(rect.left());
    m_content->append(' ');
    m_content->appendNumber(rect.top());
    m_content->append(' ');
    m_content->appendNumber(rect.width());
    m_content->append(' ');
    m_content->appendNumber(rect.height());
}

} // namespace report
