#pragma once

#include <QRgb>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class QImage;
class QRectF;

namespace report {

namespace detail {
class Deflater;
class PdfBuffer;
class PdfFont;
class PdfFontSet;
class PdfOutput;
} // namespace detail

class Page;
class StyleTable;
struct Primitive;
struct Style;

// Writes pages to a PDF file as they are produced, keeping only object offsets and small
// tables in memory: texts stay text in embedded TrueType faces, lines and boxes are vector
// paths, each distinct image is stored once. The file takes its name only in finish(); a
// device destroyed before that leaves no file and any older file of that name untouched.
// Failures throw std::runtime_error naming the path.
class PdfDevice {
public:
    // zlib level of page contents; see bench/README.md for the measurement behind it.
    static constexpr int kDefaultCompression = 1;

    explicit PdfDevice(const QString& path, const QString& title = {}, int compression = kDefaultCompression);
    ~PdfDevice();
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    void addPage(const Page& page);
    // Fonts, page tree and cross-reference table; then the file is renamed into place.
    void finish();

private:
    // A style's font as the PDF draws it.
    struct StyleFont {
        detail::PdfFont* font = nullptr;
        long long size = 0;  // hundredths of a point
        bool kerning = true;
    };
    // What the content stream has set, so unchanged settings are not repeated.
    struct State {
        QRgb fill = 0xFF000000;
        QRgb stroke = 0xFF000000;
        long long lineWidth = 100;
        detail::PdfFont* font = nullptr;
        long long fontSize = -1;
    };

    const StyleFont& styleFont(const Page& page, const Primitive& primitive);
    void drawText(const Page& page, const Primitive& primitive);
    void drawLine(const Primitive& primitive, const Style& style);
    void drawRect(const Primitive& primitive, const Style& style);
    void drawImage(const Page& page, const Primitive& primitive);
    int imageNumber(const Page& page, const Primitive& primitive);
    std::pair<int, int> writeImage(const QImage& image);
    void writePage();
    void beginText();
    void endText();
    void setFill(QRgb color);
    void setStroke(QRgb color);
    void setLineWidth(double points);
    void appendColor(QRgb color);
    void appendRect(const QRectF& rect);
    double x(double mm) const;
    double y(double mm) const;

    std::unique_ptr<detail::PdfOutput> m_output;
    std::unique_ptr<detail::Deflater> m_contentDeflater;
    std::unique_ptr<detail::Deflater> m_resourceDeflater;
    std::unique_ptr<detail::PdfFontSet> m_fonts;
    std::unique_ptr<detail::PdfBuffer> m_content;
    std::string m_compressed;
    QString m_title;
    int m_catalog = 0;
    int m_pageTree = 0;
    int m_info = 0;
    std::vector<int> m_pages;

    const StyleTable* m_styleTable = nullptr;
    std::vector<StyleFont> m_styleFonts;
    // Images written, by QImage cache key and by content: number (/I<n>) and object.
    std::map<long long, std::pair<int, int>> m_imagesByKey;
    std::map<std::tuple<size_t, int, int, int>, std::pair<int, int>> m_imagesByContent;

    // The page being written.
    double m_widthPt = 0.0;
    double m_heightPt = 0.0;
    State m_state;
    bool m_inText = false;
    long long m_lineX = 0;
    long long m_lineY = 0;
    std::vector<detail::PdfFont*> m_pageFonts;
    std::vector<std::pair<int, int>> m_pageImages;
    std::vector<quint16> m_glyphs;
    std::vector<int> m_kerns;  // thousandths of an em before each glyph, as TJ takes them
    std::vector<std::pair<detail::PdfFont*, size_t>> m_runs;
};

} // namespace report
