/*
 * Works out the scale, baseline and clip of a one-line text from its measured width, ascent and
 * descent. The width is settled first, since right and centre alignment need the width as drawn.
 */
#include "textplacement.h"

#include <algorithm>

namespace report::detail {

TextPlacement TextPlacement::of(const QRectF& box, int alignment, double width, double ascent, double descent)
{
    TextPlacement placement;
    // A hair of tolerance: a text measured exactly to its box's width is drawn as it is.
    const double room = box.width() * 1.0001 + 1e-6;
    // In a box 100 wide, a text of 125 gets scale 0.8 and just fits; one of 200 stops at 0.6, is
    // drawn 120 wide and is clipped.
    if (width > room)
        placement.scale = std::max(kNarrowest, box.width() / width);
    const double drawn = width * placement.scale;
    placement.x = box.left();
    if (alignment & Qt::AlignRight)
        placement.x = box.right() - drawn;
    else if (alignment & Qt::AlignHCenter)
        placement.x = box.center().x() - drawn / 2;
    placement.baseline = box.top() + ascent;
    if (alignment & Qt::AlignBottom)
        placement.baseline = box.bottom() - descent;
    else if (alignment & Qt::AlignVCenter)
        placement.baseline = box.center().y() - (ascent + descent) / 2 + ascent;
    placement.overflows = drawn > room;
    if (placement.overflows) {
        const double top = std::min(box.top(), placement.baseline - ascent);
        const double bottom = std::max(box.bottom(), placement.baseline + descent);
        placement.clip = QRectF(box.left(), top, box.width(), bottom - top);
    }
    return placement;
}

} // namespace report::detail
