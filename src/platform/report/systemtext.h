#pragma once

#include "pagecounttext.h"
#include "textcomponent.h"

namespace report {

// A value of the run itself: the print date-time (taken once per run), the page number, the
// total page count, or both in the page description.
class SystemText : public TextComponent
{
    Q_OBJECT
public:
    enum class Kind { PrintDateTime, PageNumber, PageCount, PageDescription };

    SystemText(Band* band, const QString& name, Kind kind, const QRectF& rectMm);

    Kind kind() const { return m_kind; }
    // Wording of the page description, %1 the page number and %2 the page count, each grouped
    // in thousands.
    void setPageDescription(const QString& pattern)
    {
        m_pageDescription = pattern;
        changeText();
    }
    QString text(const RenderContext& context) const override;
    // While the page count is not known (a negative count in the context), a text printing it
    // is placed as a PageCountText, to be written once it is.
    double place(const RenderContext& context, Page* page, const QPointF& origin) const override;

private:
    bool printsPageCount() const { return m_kind == Kind::PageCount || m_kind == Kind::PageDescription; }
    PageCountText pageCountText(const RenderContext& context) const;

    Kind m_kind;
    QString m_pageDescription = QStringLiteral("Página %1 de %2");
};

} // namespace report
