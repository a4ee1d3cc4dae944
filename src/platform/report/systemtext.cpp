#include "systemtext.h"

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
        return displayFormat().format(QVariant(context.pageCount), context.settings);
    case Kind::PageDescription: {
        // Grouped in thousands, as the viewer's page box and status line write page numbers.
        static const DisplayFormat grouped(QStringLiteral("#,0"));
        return m_pageDescription.arg(grouped.format(QVariant(context.pageNumber), context.settings),
                                     grouped.format(QVariant(context.pageCount), context.settings));
    }
    }
    return {};
}

} // namespace report
