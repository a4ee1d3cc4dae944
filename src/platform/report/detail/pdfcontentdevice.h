#pragma once

#include "../pagedevice.h"
#include "pdfpagecontent.h"

#include <QRgb>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace report::detail {

class Deflater;
class PdfBuffer;
class PdfFont;
class PdfFontSet;

// Draws pages into PDF content streams: texts in the document's embedded faces, lines and
// boxes as vector paths. What it writes for a page depends on that page only, not on the
// pages drawn before it, so pages can be drawn on several threads, one device each.
class PdfContentDevice : public PageDevice
{
public:
    PdfContentDevice(PdfFontSet& fonts, int compression);
    ~PdfContentDevice() override;
    PdfContentDevice(const PdfContentDevice&) = delete;
    PdfContentDevice& operator=(const PdfContentDevice&) = delete;

    // The page drawn last, complete after endPage().
    PdfPageContent& content() { return m_page; }

    void beginPage(const QSizeF& sizeMm, const StyleTable& styles) override;
    void endPage() override;
    FontExtent setTextStyle(int style) override;
    double textWidth(const QString& text) override;
    void drawText(const QString& text, const TextPlacement& placement) override;
    void drawLine(const QPointF& from, const QPointF& to, int style) override;
    void drawRect(const QRectF& rect, int style) override;
    void drawImage(const QRectF& rect, const QImage& image) override;
    // Kept in the page's content for the document to draw once the count is known.
    void drawPageCountText(const QRectF& rect, int style,
                           const std::shared_ptr<const PageCountText>& text) override;

private:
    // A style's font as the PDF draws it.
    struct StyleFont
    {
        PdfFont* font = nullptr;
        long long size = 0; // hundredths of a point
        bool kerning = true;
        FontExtent extent;
        QRgb color = 0;
    };
    // What the content stream has set, so unchanged settings are not repeated.
    struct State
    {
        QRgb fill = 0xFF000000;
        QRgb stroke = 0xFF000000;
        long long lineWidth = 100;
        PdfFont* font = nullptr;
        long long fontSize = -1;
    };

    // Glyphs and kerning of `text` in the text style; returns its advance in ems.
    double mapText(const QString& text);
    // Makes `font` the face whose drawn glyphs m_seenGlyphs holds.
    void seeFont(PdfFont* font);
    int fontNumber(PdfFont* font);
    void beginText();
    void endText();
    void setFill(QRgb color);
    void setStroke(QRgb color);
    void setLineWidth(double points);
    void appendColor(QRgb color);
    void appendRect(const QRectF& rect);
    double x(double mm) const;
    double y(double mm) const;

    PdfFontSet& m_fonts;
    std::unique_ptr<Deflater> m_deflater;
    std::unique_ptr<PdfBuffer> m_content;
    const StyleTable* m_styleTable = nullptr;
    std::vector<StyleFont> m_styleFonts;
    // Glyphs this device has drawn, a bit each, by face.
    std::unordered_map<const PdfFont*, std::vector<std::uint64_t>> m_seen;
    const PdfFont* m_seenFont = nullptr;
    std::uint64_t* m_seenGlyphs = nullptr;
    size_t m_seenGlyphCount = 0;

    // The page being drawn.
    PdfPageContent m_page;
    State m_state;
    bool m_inText = false;
    long long m_lineX = 0;
    long long m_lineY = 0;
    int m_textStyle = 0;
    bool m_mapped = false;
    double m_mappedEm = 0.0;
    // The last text mapped: its first m_glyphCount glyphs, and their kerning.
    std::vector<quint16> m_glyphs;
    size_t m_glyphCount = 0;
    std::vector<int> m_kerns; // thousandths of an em before each glyph, as TJ takes them
    std::vector<std::pair<PdfFont*, size_t>> m_runs;
};

} // namespace report::detail
