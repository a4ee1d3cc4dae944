/*
 * Sends a report to a printer or a PDF file. print() first makes sure the generator is prepared,
 * because the page count bounds the dialog and the page range. The route then follows from the
 * report's device and, after the dialog, the printer's own settings: PDF files go through
 * PdfExport, other output through a PainterDevice on the printer. Cancellation travels up as
 * exec::Cancelled and ends in print().
 */
#include "reportprinter.h"

#include "generator.h"
#include "painterdevice.h"
#include "pdfexport.h"
#include "report.h"

#include "platform/exec/cancelled.h"
#include "platform/io/writeerror.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <stdexcept>

namespace report {

ReportPrinter::ReportPrinter(Generator& generator, QWidget* parent)
    : m_generator(generator)
    , m_parent(parent)
{
    m_dialog = [this](QPrinter& printer, int pageCount, bool allowPrintToFile) {
        QPrintDialog dialog(&printer, m_parent);
        dialog.setMinMax(1, pageCount);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return dialog.exec() == QDialog::Accepted;
    };
}

bool ReportPrinter::print()
{
    try {
        return printOrWrite();
    } catch (const exec::Cancelled&) {
        // A cancelled run and a declined dialog both give false; other failures leave as
        // exceptions.
        return false;
    }
}

void ReportPrinter::writePdf(const QString& path, int first, int last)
{
    // Both ends count, so pages 2 to 4 make 3. last must be a real index here: the -1 that
    // PdfExport accepts would spoil this total.
    const int total = last - first + 1;
    try {
        PdfExport::write(m_generator, path, first, last, 0, [this, total](int written) {
            if (m_progress)
                m_progress(written, total);
        });
    } catch (const io::WriteError& error) {
        // The printing windows speak Portuguese.
        throw std::runtime_error(error.inPortuguese().toStdString());
    }
}

bool ReportPrinter::printOrWrite()
{
    if (!m_generator.isPrepared())
        m_generator.prepare();
    const Report& report = m_generator.report();
    if (report.device() == Report::Device::PdfFile) {
        writePdf(report.outputFileName(), 0, m_generator.pageCount() - 1);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.jobName());
    // Primitives are measured from the paper's corner, so the origin must not move to the
    // printable area.
    printer.setFullPage(true);
    const PageSetup& setup = report.pageSetup();
    // The portrait size is passed and the turn given separately; pageSizeMm() would already have
    // turned it.
    printer.setPageSize(QPageSize(setup.paperMm, QPageSize::Millimeter));
    printer.setPageOrientation(setup.orientation == PageSetup::Orientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    printer.setFromTo(1, m_generator.pageCount());
    if (report.allowPrintToFile() && !report.outputFileName().isEmpty())
        printer.setOutputFileName(report.outputFileName());
    // The dialog may change the range, output format and file name, so they are read only after
    // it.
    if (report.showPrintDialog() && !m_dialog(printer, m_generator.pageCount(), report.allowPrintToFile()))
        return false;
    int first = 0;
    int last = m_generator.pageCount() - 1;
    // The printer counts pages from 1, the generator from 0. With 12 pages, a choice of 3 to 50
    // becomes first 2 and last 11; any other kind of range prints the whole report.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qBound(0, printer.fromPage() - 1, last);
        last = qBound(first, printer.toPage() - 1, last);
    }
    // Printing to a file writes the same PDF as the export, far faster than the printer's own.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        writePdf(printer.outputFileName(), first, last);
        return true;
    }
    printPages(printer, first, last);
    return true;
}

void ReportPrinter::printPages(QPrinter& printer, int first, int last)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão em "
                                 + printer.printerName().toStdString());
    // Resolution is in dots per inch: 600 dpi gives 23.6 pixels per millimetre.
    PainterDevice device(painter, printer.resolution() / 25.4);
    int printed = 0;
    try {
        m_generator.forEachPage(first, last, [&](const Page& page) {
            if (printed > 0 && !printer.newPage())
                throw std::runtime_error("Falha ao imprimir uma nova página");
            device.paint(page);
            if (m_progress)
                m_progress(++printed, last - first + 1);
        });
    } catch (const exec::Cancelled&) {
        // The pages sent so far are dropped with the job, not printed as a partial report.
        printer.abort();
        // Passed on so that print() can answer false.
        throw;
    }
    painter.end();
}

} // namespace report
