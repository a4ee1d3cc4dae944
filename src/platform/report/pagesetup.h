#pragma once

#include <QMarginsF>
#include <QSizeF>

namespace report {

// Paper and margins of a layout, in millimetres; the paper size is given portrait.
struct PageSetup
{
    enum class Orientation { Portrait, Landscape };

    QSizeF paperMm{210.0, 297.0};
    Orientation orientation = Orientation::Portrait;
    QMarginsF marginsMm{6.35, 6.35, 6.35, 6.35};

    // Paper as printed, landscape turning it.
    QSizeF pageSizeMm() const
    {
        return orientation == Orientation::Landscape ? paperMm.transposed() : paperMm;
    }
    double printableWidthMm() const { return pageSizeMm().width() - marginsMm.left() - marginsMm.right(); }
};

} // namespace report
