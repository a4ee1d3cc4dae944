#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QImage;
class QString;

namespace report {

namespace detail {
struct TextPlacement;
}

class Page;
class PageCountText;
class StyleTable;

// What a page is drawn on: the screen, a printer, a PDF file. A device receives the page's
// primitives one by one in millimetres from the paper's top left corner, with texts already
// placed by renderPage(), so every device puts them in the same spot.
class PageDevice
{
public:
    // A style's font on the device, in millimetres: line metrics and the widest character.
    struct FontExtent
    {
        double ascent = 0.0;
        double descent = 0.0;
        double widest = 0.0;
    };

    virtual ~PageDevice() = default;

    // Styles are given by their index in `styles`, which lives until endPage().
    virtual void beginPage(const QSizeF& sizeMm, const StyleTable& styles) = 0;
    virtual void endPage() = 0;
    // Makes `style` the one the following text calls draw in.
    virtual FontExtent setTextStyle(int style) = 0;
    // Advance of `text` in the text style, in millimetres; when called, it is for the text the
    // next drawText() draws.
    virtual double textWidth(const QString& text) = 0;
    virtual void drawText(const QString& text, const detail::TextPlacement& placement) = 0;
    virtual void drawLine(const QPointF& from, const QPointF& to, int style) = 0;
    virtual void drawRect(const QRectF& rect, int style) = 0;
    virtual void drawImage(const QRectF& rect, const QImage& image) = 0;
    // A text that prints the page count, which is not known yet: only a device that can write
    // it later takes one; the others throw std::logic_error.
    virtual void drawPageCountText(const QRectF& rect, int style,
                                   const std::shared_ptr<const PageCountText>& text);
};

// Draws `page` on `device`: the one place that goes through the kinds of primitives and that
// places texts (alignment, narrowing, clipping).
void renderPage(const Page& page, PageDevice& device);

} // namespace report
