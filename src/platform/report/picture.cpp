/*
 * Places an image in its band's box, stretched or fitted.
 */
#include "picture.h"

#include "page.h"

namespace report {

Picture::Picture(Band* band, const QString& name, const QRectF& rectMm)
    : Component(band, name, rectMm)
{}

double Picture::place(const RenderContext&, Page* page, const QPointF& origin) const
{
    if (page && !m_image.isNull()) {
        QRectF box = rect().translated(origin);
        if (m_keepProportions) {
            // A square image in a 40 x 20 mm box becomes 20 x 20 mm, with 10 mm free on either
            // side.
            const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            box = QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        }
        page->addImage(box, m_image);
    }
    // Returned even when nothing is drawn, so measuring without a page agrees.
    return rect().bottom();
}

} // namespace report
