#pragma once

#include <QColor>
#include <QFont>

namespace report {

// How a primitive is drawn: font and alignment of texts, pen and fill of lines and boxes.
struct Style
{
    QFont font;
    QColor color{Qt::black};
    QColor fill;
    double penWidthPt = 0.75;
    int alignment = Qt::AlignLeft | Qt::AlignTop;

    bool operator==(const Style& other) const
    {
        return font == other.font && color == other.color && fill == other.fill
               && penWidthPt == other.penWidthPt && alignment == other.alignment;
    }
};

} // namespace report
