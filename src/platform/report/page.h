#pragma once

#include "pagecounttext.h"
#include "primitive.h"
#include "styletable.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

namespace report {

// One generated page: a flat list of primitives with their texts and images, drawn alike on
// every device.
class Page
{
public:
    Page(QSizeF sizeMm, std::shared_ptr<const StyleTable> styles);

    // Room for `count` primitives, so a page the size of the last one fills without regrowing.
    void reserve(size_t count);
    // The component whose primitives are added next; none until set.
    void setSource(const Component* component) { m_source = component; }
    void addText(const QRectF& rect, int style, const QString& text);
    // A text printing the page count, written once the count is known.
    void addPageCountText(const QRectF& rect, int style, const PageCountText& text);
    void addLine(const QPointF& from, const QPointF& to, int style);
    void addRect(const QRectF& rect, int style);
    void addImage(const QRectF& rect, const QImage& image);
    // Copies the primitives of `other` whose top lies in [fromY, toY), moved down by dy.
    void append(const Page& other, double fromY, double toY, double dy);

    QSizeF sizeMm() const { return m_sizeMm; }
    const std::vector<Primitive>& primitives() const { return m_primitives; }
    // Throws std::bad_variant_access for a text that waits for the page count.
    const QString& text(const Primitive& primitive) const
    {
        return std::get<QString>(m_payloads.at(size_t(primitive.payload)));
    }
    // The text a text primitive prints once the page count is known; null for a text known now.
    const PageCountText* pageCountText(const Primitive& primitive) const
    {
        return sharedPageCountText(primitive).get();
    }
    std::shared_ptr<const PageCountText> sharedPageCountText(const Primitive& primitive) const
    {
        const auto* waiting = std::get_if<std::shared_ptr<const PageCountText>>(
            &m_payloads.at(size_t(primitive.payload)));
        return waiting ? *waiting : nullptr;
    }
    const QImage& image(const Primitive& primitive) const
    {
        return std::get<QImage>(m_payloads.at(size_t(primitive.payload)));
    }
    const Style& style(const Primitive& primitive) const { return m_styles->at(primitive.style); }
    const StyleTable& styles() const { return *m_styles; }
    // Every text in drawing order; a text waiting for the page count as it prints page 0 of 0.
    QStringList texts() const;
    // Approximate bytes the page holds.
    size_t bytes() const;

    // The first primitive that draws differently on `other` (kind, place, style, text or
    // image), or where one page has primitives the other lacks; -1 when both draw alike.
    // Styles are compared by value, so pages of two layouts with style tables of their own
    // compare by what they draw.
    int firstDifference(const Page& other) const;

    bool operator==(const Page& other) const;
    bool operator!=(const Page& other) const { return !(*this == other); }

private:
    // A text waiting for the page count is shared, so the common payloads stay small.
    using Payload = std::variant<QString, QImage, std::shared_ptr<const PageCountText>>;

    int addPayload(Payload payload);

    QSizeF m_sizeMm;
    std::shared_ptr<const StyleTable> m_styles;
    std::vector<Primitive> m_primitives;
    // Texts and images, indexed by their primitives.
    std::vector<Payload> m_payloads;
    const Component* m_source = nullptr;
};

} // namespace report
