#include "page.h"

#include <algorithm>

namespace report {

Page::Page(QSizeF sizeMm, std::shared_ptr<const StyleTable> styles)
    : m_sizeMm(sizeMm)
    , m_styles(std::move(styles))
{
}

void Page::addText(const QRectF& rect, int style, const QString& text)
{
    m_texts.push_back(text);
    m_primitives.push_back({Primitive::Kind::Text, style, rect, int(m_texts.size()) - 1});
}

void Page::addLine(const QPointF& from, const QPointF& to, int style)
{
    m_primitives.push_back({Primitive::Kind::Line, style, QRectF(from, to), -1});
}

void Page::addRect(const QRectF& rect, int style)
{
    m_primitives.push_back({Primitive::Kind::Rect, style, rect, -1});
}

void Page::addImage(const QRectF& rect, const QImage& image)
{
    m_images.push_back(image);
    m_primitives.push_back({Primitive::Kind::Image, 0, rect, int(m_images.size()) - 1});
}

void Page::append(const Page& other, double fromY, double toY, double dy)
{
    for (const Primitive& primitive : other.m_primitives) {
        const double top = std::min(primitive.rect.top(), primitive.rect.bottom());
        if (top < fromY || top >= toY)
            continue;
        const QRectF moved = primitive.rect.translated(0.0, dy);
        switch (primitive.kind) {
        case Primitive::Kind::Text:
            addText(moved, primitive.style, other.text(primitive));
            break;
        case Primitive::Kind::Line:
            m_primitives.push_back({Primitive::Kind::Line, primitive.style, moved, -1});
            break;
        case Primitive::Kind::Rect:
            addRect(moved, primitive.style);
            break;
        case Primitive::Kind::Image:
            addImage(moved, other.image(primitive));
            break;
        }
    }
}

QStringList Page::texts() const
{
    QStringList list;
    for (const Primitive& primitive : m_primitives) {
        if (primitive.kind == Primitive::Kind::Text)
            list << text(primitive);
    }
    return list;
}

size_t Page::bytes() const
{
    size_t total = sizeof(Page) + m_primitives.capacity() * sizeof(Primitive) + m_texts.capacity() * sizeof(QString);
    for (const QString& text : m_texts)
        total += size_t(text.capacity()) * sizeof(QChar);
    for (const QImage& image : m_images)
        total += sizeof(QImage) + size_t(image.sizeInBytes());
    return total;
}

bool Page::operator==(const Page& other) const
{
    return m_sizeMm == other.m_sizeMm && m_primitives == other.m_primitives && m_texts == other.m_texts &&
           m_images == other.m_images;
}

} // namespace report
