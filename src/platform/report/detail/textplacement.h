#pragma once

#include <QRectF>

namespace report::detail {

// Where a one-line text sits in its box by a style's alignment, in the box's units with y
// growing downwards. A text wider than its box is first drawn narrower, so a long total or
// name still reads whole in its column; what is still too wide at the narrowest is clipped
// to the box, so it never runs into the next column. Shared by every device so they place
// texts alike.
struct TextPlacement
{
    // Narrowest horizontal scale before clipping; below it texts become hard to read.
    static constexpr double kNarrowest = 0.6;

    double x = 0.0;
    double baseline = 0.0;
    // Horizontal scale to draw the text with, 1 unless it is wider than its box.
    double scale = 1.0;
    bool overflows = false;
    // The box, grown vertically to the text's line so a short box does not cut descenders.
    QRectF clip;

    static TextPlacement of(const QRectF& box, int alignment, double width, double ascent, double descent);
};

} // namespace report::detail
