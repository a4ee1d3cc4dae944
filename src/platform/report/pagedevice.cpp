/*
 * Walks a page's primitives in their stored order and hands each to the device, between
 * beginPage() and endPage(). A text is placed from the font extent that setTextStyle() returned,
 * so that call comes before textWidth() and drawText().
 */
#include "pagedevice.h"

#include "detail/textplacement.h"
#include "page.h"

#include <stdexcept>

namespace report {

void PageDevice::drawPageCountText(const QRectF&, int, const std::shared_ptr<const PageCountText>&)
{
    throw std::logic_error("Página desenhada antes de se saber o número de páginas");
}

void renderPage(const Page& page, PageDevice& device)
{
    device.beginPage(page.sizeMm(), page.styles());
    // No style index matches -1, so the first text placed here selects its style and fills font
    // before it is used.
    int textStyle = -1;
    PageDevice::FontExtent font;
    for (const Primitive& primitive : page.primitives()) {
        switch (primitive.kind) {
        case Primitive::Kind::Text: {
            // This path leaves textStyle and font alone, so a device must keep the last
            // setTextStyle() in force across drawPageCountText().
            if (const auto waiting = page.sharedPageCountText(primitive)) {
                device.drawPageCountText(primitive.rect, primitive.style, waiting);
                break;
            }
            if (primitive.style != textStyle) {
                font = device.setTextStyle(primitive.style);
                textStyle = primitive.style;
            }
            const QString& text = page.text(primitive);
            const int alignment = page.style(primitive).alignment;
            // Measuring costs a text layout on some devices: a left-aligned text too short to
            // overflow is placed without it.
            const bool measure = (alignment & (Qt::AlignRight | Qt::AlignHCenter))
                                 || text.size() * font.widest > primitive.rect.width();
            // With a widest character of 3 mm, 10 characters take at most 30 mm: left-aligned in a
            // 40 mm rectangle they pass 0 as width, in a 25 mm one they are measured.
            const double width = measure ? device.textWidth(text) : 0.0;
            device.drawText(
                text, detail::TextPlacement::of(primitive.rect, alignment, width, font.ascent, font.descent));
            break;
        }
        case Primitive::Kind::Line:
            device.drawLine(primitive.rect.topLeft(), primitive.rect.bottomRight(), primitive.style);
            break;
        case Primitive::Kind::Rect:
            device.drawRect(primitive.rect, primitive.style);
            break;
        case Primitive::Kind::Image:
            device.drawImage(primitive.rect, page.image(primitive));
            break;
        }
    }
    device.endPage();
}

} // namespace report
