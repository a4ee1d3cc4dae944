/*
 * Formats values of the run taken from the context, and hands the page a PageCountText in place of
 * a finished string while the page count is still negative.
 */
#include "systemtext.h"

#include "page.h"

namespace report {

SystemText::SystemText(Band* band, const QString& name, Kind kind, const QRectF& rectMm)
    : TextComponent(band, name, rectMm)
    , m_kind(kind)
{}

QString SystemText::text(const RenderContext& context) const
{
    switch (m_kind) {
    case Kind::PrintDateTime:
        return displayFormat().format(QVariant(context.printTime), context.settings);
    case Kind::PageNumber:
        return displayFormat().format(QVariant(context.pageNumber), context.settings);
    case Kind::PageCount:
    case Kind::PageDescription:
        return pageCountText(context).text(context.pageCount);
    }
    return {};
}

double SystemText::place(const RenderContext& context, Page* page, const QPointF& origin) const
{
    // Measuring, a known count and the kinds without a count take the ordinary path: a PageNumber
    // text is written at once even while the count is -1.
    if (!page || context.pageCount >= 0 || !printsPageCount())
        return TextComponent::place(context, page, origin);
    // The deferred text takes a single box, so the bottom is the box's own.
    page->addPageCountText(rect().translated(origin), styleIndex(), pageCountText(context));
    return rect().bottom();
}

PageCountText SystemText::pageCountText(const RenderContext& context) const
{
    if (m_kind == Kind::PageCount)
        return PageCountText(displayFormat(), context.settings);
    return PageCountText(m_pageDescription, context.pageNumber, context.settings);
}

} // namespace report
