#pragma once

#include "component.h"

#include <QImage>

namespace report {

// An image drawn into its box, stretched to it or, when proportions are kept, centred in it.
class Picture : public Component
{
    Q_OBJECT
public:
    Picture(Band* band, const QString& name, const QRectF& rectMm);

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    void setKeepProportions(bool keep) { m_keepProportions = keep; }
    double place(const RenderContext& context, Page* page, const QPointF& origin) const override;

private:
    QImage m_image;
    bool m_keepProportions = false;
};

} // namespace report
