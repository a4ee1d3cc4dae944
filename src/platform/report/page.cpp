/*
 * Collects what a page draws in two lists: primitives in drawing order, and the texts and images
 * they point to by index. The add methods fill both, append() copies a slice of another page, and
 * the comparisons look through the indexes at what is drawn.
 */
#include "page.h"

#include <algorithm>

namespace report {

namespace {

template <typename Payload>
bool samePayload(const Payload& a, const Payload& b)
{
    using Waiting = std::shared_ptr<const PageCountText>;
    const auto* waitingA = std::get_if<Waiting>(&a);
    const auto* waitingB = std::get_if<Waiting>(&b);
    // Two pages built apart hold separate objects for the same waiting text, so comparing the
    // pointers would call equal pages different.
    if (waitingA && waitingB)
        return **waitingA == **waitingB;
    return a == b;
}

} // namespace

Page::Page(QSizeF sizeMm, std::shared_ptr<const StyleTable> styles)
    : m_sizeMm(sizeMm)
    , m_styles(std::move(styles))
{}

void Page::reserve(size_t count)
{
    m_primitives.reserve(count);
    m_payloads.reserve(count);
}

int Page::addPayload(Payload payload)
{
    m_payloads.push_back(std::move(payload));
    // The index stays valid because payloads are only ever added at the end.
    return int(m_payloads.size()) - 1;
}

void Page::addText(const QRectF& rect, int style, const QString& text)
{
    m_primitives.push_back({Primitive::Kind::Text, style, rect, addPayload(text), m_source});
}

void Page::addPageCountText(const QRectF& rect, int style, const PageCountText& text)
{
    m_primitives.push_back({Primitive::Kind::Text, style, rect,
                            addPayload(std::make_shared<const PageCountText>(text)), m_source});
}

void Page::addLine(const QPointF& from, const QPointF& to, int style)
{
    // The rectangle only carries the two end points, so its height is negative for a line drawn
    // upwards; -1 marks a primitive without payload.
    m_primitives.push_back({Primitive::Kind::Line, style, QRectF(from, to), -1, m_source});
}

void Page::addRect(const QRectF& rect, int style)
{
    m_primitives.push_back({Primitive::Kind::Rect, style, rect, -1, m_source});
}

void Page::addImage(const QRectF& rect, const QImage& image)
{
    m_primitives.push_back({Primitive::Kind::Image, 0, rect, addPayload(image), m_source});
}

void Page::append(const Page& other, double fromY, double toY, double dy)
{
    for (Primitive primitive : other.m_primitives) {
        // The smaller edge is the top even for a line drawn upwards.
        const double top = std::min(primitive.rect.top(), primitive.rect.bottom());
        // The half-open range lets adjoining slices share a bound: a primitive with its top at 50
        // goes to [50, 100) and not to [0, 50), so none is copied twice.
        if (top < fromY || top >= toY)
            continue;
        primitive.rect.translate(0.0, dy);
        // The index refers to the other page's list, so the payload is copied here and gets a new
        // one. The style index is kept as it is, which needs both pages to use matching style
        // tables.
        if (primitive.payload >= 0)
            primitive.payload = addPayload(other.m_payloads[size_t(primitive.payload)]);
        m_primitives.push_back(primitive);
    }
}

QStringList Page::texts() const
{
    QStringList list;
    for (const Primitive& primitive : m_primitives) {
        if (primitive.kind != Primitive::Kind::Text)
            continue;
        const PageCountText* waiting = pageCountText(primitive);
        list << (waiting ? waiting->text(0) : text(primitive));
    }
    return list;
}

size_t Page::bytes() const
{
    // Capacity rather than size, since reserve() may hold more room than the page fills.
    size_t total = sizeof(Page) + m_primitives.capacity() * sizeof(Primitive)
                   + m_payloads.capacity() * sizeof(Payload);
    for (const auto& payload : m_payloads) {
        if (const QString* text = std::get_if<QString>(&payload))
            total += size_t(text->capacity()) * sizeof(QChar);
        else if (const QImage* image = std::get_if<QImage>(&payload))
            total += size_t(image->sizeInBytes());
        else
            total += sizeof(PageCountText);
    }
    return total;
}

int Page::firstDifference(const Page& other) const
{
    const size_t common = std::min(m_primitives.size(), other.m_primitives.size());
    for (size_t i = 0; i < common; ++i) {
        const Primitive& mine = m_primitives[i];
        const Primitive& theirs = other.m_primitives[i];
        // An image's style is left out, as addImage() always stores 0. The check that both or
        // neither have a payload comes before the indexes are used, as -1 would be no valid index.
        if (mine.kind != theirs.kind || mine.rect != theirs.rect
            || (mine.kind != Primitive::Kind::Image && !(style(mine) == other.style(theirs)))
            || (mine.payload < 0) != (theirs.payload < 0)
            || (mine.payload >= 0
                && !samePayload(m_payloads[size_t(mine.payload)], other.m_payloads[size_t(theirs.payload)])))
            return int(i);
    }
    // With all shared primitives alike, 3 against 5 gives 3, the first one missing; 4 against 4 on
    // different page sizes gives 4, one past the last.
    return m_primitives.size() == other.m_primitives.size() && m_sizeMm == other.m_sizeMm ? -1 : int(common);
}

bool Page::operator==(const Page& other) const
{
    return m_sizeMm == other.m_sizeMm && m_primitives == other.m_primitives
           && std::equal(m_payloads.begin(), m_payloads.end(), other.m_payloads.begin(),
                         other.m_payloads.end(),
                         [](const Payload& a, const Payload& b) { return samePayload(a, b); });
}

} // namespace report
