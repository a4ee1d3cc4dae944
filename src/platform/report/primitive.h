#pragma once

#include <QRectF>

namespace report {

class Component;

// One drawing instruction of a page, in millimetres from the paper's top left corner. A text
// draws one line in its rectangle; a line runs from the rectangle's top left to its bottom
// right; `payload` indexes the page's texts or images; `source` is the component that placed
// it, which is not part of what it draws.
struct Primitive
{
    enum class Kind : unsigned char { Text, Line, Rect, Image };

    Kind kind = Kind::Text;
    int style = 0;
    QRectF rect;
    int payload = -1;
    const Component* source = nullptr;

    bool operator==(const Primitive& other) const
    {
        return kind == other.kind && style == other.style && rect == other.rect && payload == other.payload;
    }
};

} // namespace report
