#include "pdfexport.h"

#include "generator.h"
#include "pagepainter.h"
#include "report.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace report {

void PdfExport::write(Generator& generator, const QString& path, int first, int last)
{
    if (!generator.isPrepared())
        generator.prepare();
    if (last < 0)
        last = generator.pageCount() - 1;
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("ven118"));
    writer.setTitle(generator.report().jobName());
    const PageSetup& setup = generator.report().pageSetup();
    writer.setPageLayout(QPageLayout(QPageSize(setup.paperMm, QPageSize::Millimeter),
                                     setup.orientation == PageSetup::Orientation::Landscape ? QPageLayout::Landscape
                                                                                            : QPageLayout::Portrait,
                                     QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("Não foi possível gravar o arquivo " + path.toStdString());
    const double pixelsPerMm = writer.resolution() / 25.4;
    bool firstPage = true;
    generator.forEachPage(first, last, [&](const Page& page) {
        if (!firstPage)
            writer.newPage();
        firstPage = false;
        PagePainter::paint(painter, page, pixelsPerMm);
    });
    if (!painter.end())
        throw std::runtime_error("Não foi possível gravar o arquivo " + path.toStdString());
}

} // namespace report
