#pragma once

#include "pagedevice.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace report {

namespace detail {
class PdfContentDevice;
class PdfDocument;
} // namespace detail

// Writes pages to a PDF file as they are drawn, keeping only object offsets and small tables
// in memory: texts stay text in embedded TrueType faces, lines and boxes are vector paths,
// each distinct image is stored once. The file takes its name only in finish(); a device
// destroyed before that leaves no file and any older file of that name untouched. Failures
// throw std::runtime_error naming the path.
class PdfDevice : public PageDevice
{
public:
    // Deflate level of page contents; see bench/README.md for the measurement behind it.
    static constexpr int kDefaultCompression = 1;

    explicit PdfDevice(const QString& path, const QString& title = {}, int compression = kDefaultCompression);
    ~PdfDevice() override;
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    // Draws `page` through renderPage().
    void addPage(const Page& page);
    // The creation date the file records; the time of finish() when not set.
    void setCreationTime(const QDateTime& time);
    // The page count texts waiting for it print; needed before finish() when pages have them.
    void setPageCount(int pageCount);
    // Fonts, page tree and cross-reference table; then the file is renamed into place.
    void finish();

    void beginPage(const QSizeF& sizeMm, const StyleTable& styles) override;
    void endPage() override;
    FontExtent setTextStyle(int style) override;
    double textWidth(const QString& text) override;
    void drawText(const QString& text, const detail::TextPlacement& placement) override;
    void drawLine(const QPointF& from, const QPointF& to, int style) override;
    void drawRect(const QRectF& rect, int style) override;
    void drawImage(const QRectF& rect, const QImage& image) override;
    void drawPageCountText(const QRectF& rect, int style,
                           const std::shared_ptr<const PageCountText>& text) override;

private:
    std::unique_ptr<detail::PdfDocument> m_document;
    std::unique_ptr<detail::PdfContentDevice> m_content;
};

} // namespace report
