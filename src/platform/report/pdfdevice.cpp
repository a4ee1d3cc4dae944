/*
 * Turns page drawing calls into a PDF file by passing them to two helpers: the content device
 * takes the drawing of the current page, and the document collects the finished pages. addPage()
 * sends a page through renderPage(), which draws on the overrides here. finish() belongs after the
 * last page and after setPageCount().
 */
#include "pdfdevice.h"

#include "detail/pdfcontentdevice.h"
#include "detail/pdfdocument.h"
#include "textmetrics.h"

namespace report {

// The content device uses the document's fonts, so m_document is declared first: it is built
// before m_content and destroyed after it.
PdfDevice::PdfDevice(const QString& path, const QString& title, int compression)
    : m_document(std::make_unique<detail::PdfDocument>(path, title))
    , m_content(std::make_unique<detail::PdfContentDevice>(m_document->fonts(), compression))
{
    TextMetrics::installFontSubstitutes();
}

// Defaulted here because unique_ptr needs the complete helper types to delete them.
PdfDevice::~PdfDevice() = default;

void PdfDevice::addPage(const Page& page)
{
    renderPage(page, *this);
}

void PdfDevice::setCreationTime(const QDateTime& time)
{
    m_document->setCreationTime(time);
}

void PdfDevice::setPageCount(int pageCount)
{
    m_document->setPageCount(pageCount);
}

void PdfDevice::finish()
{
    m_document->finish();
}

void PdfDevice::beginPage(const QSizeF& sizeMm, const StyleTable& styles)
{
    m_content->beginPage(sizeMm, styles);
}

void PdfDevice::endPage()
{
    m_content->endPage();
    // Content is handed over only once the page is closed.
    m_document->addPage(m_content->content());
}

PageDevice::FontExtent PdfDevice::setTextStyle(int style)
{
    return m_content->setTextStyle(style);
}

double PdfDevice::textWidth(const QString& text)
{
    return m_content->textWidth(text);
}

void PdfDevice::drawText(const QString& text, const detail::TextPlacement& placement)
{
    m_content->drawText(text, placement);
}

void PdfDevice::drawLine(const QPointF& from, const QPointF& to, int style)
{
    m_content->drawLine(from, to, style);
}

void PdfDevice::drawRect(const QRectF& rect, int style)
{
    m_content->drawRect(rect, style);
}

void PdfDevice::drawImage(const QRectF& rect, const QImage& image)
{
    m_content->drawImage(rect, image);
}

void PdfDevice::drawPageCountText(const QRectF& rect, int style,
                                  const std::shared_ptr<const PageCountText>& text)
{
    m_content->drawPageCountText(rect, style, text);
}

} // namespace report
