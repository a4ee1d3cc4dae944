#pragma once

#include <QRectF>

namespace report::detail {

// Where a one-line text sits in its box by a style's alignment, in the box's units with y
// growing downwards; a text wider than its box is clipped to it, so a long value never runs
// into the next column. Shared by every device so they place texts alike.
struct TextPlacement {
    double x = 0.0;
    double baseline = 0.0;
    bool overflows = false;
    // The box, grown vertically to the text's line so a short box does not cut descenders.
    QRectF clip;

    static TextPlacement of(const QRectF& box, int alignment, double width, double ascent, double descent);
};

} // namespace report::detail
