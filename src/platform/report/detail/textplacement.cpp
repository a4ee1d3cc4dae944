#include "textplacement.h"

#include <algorithm>

namespace report::detail {

TextPlacement TextPlacement::of(const QRectF& box, int alignment, double width, double ascent, double descent)
{
    TextPlacement placement;
    placement.x = box.left();
    if (alignment & Qt::AlignRight)
        placement.x = box.right() - width;
    else if (alignment & Qt::AlignHCenter)
        placement.x = box.center().x() - width / 2;
    placement.baseline = box.top() + ascent;
    if (alignment & Qt::AlignBottom)
        placement.baseline = box.bottom() - descent;
    else if (alignment & Qt::AlignVCenter)
        placement.baseline = box.center().y() - (ascent + descent) / 2 + ascent;
    // A hair of tolerance: a text measured exactly to its box's width is not clipped.
    placement.overflows = width > box.width() * 1.0001 + 1e-6;
    if (placement.overflows) {
        const double top = std::min(box.top(), placement.baseline - ascent);
        const double bottom = std::max(box.bottom(), placement.baseline + descent);
        placement.clip = QRectF(box.left(), top, box.width(), bottom - top);
    }
    return placement;
}

} // namespace report::detail
