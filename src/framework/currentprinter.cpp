/*
 * Holds one process-wide QPrinter and a separate flag for whether the user has accepted it, and
 * copies its settings onto a report's own printer. Configuring the printer does not set the flag,
 * so markChosen() has to follow before applyTo() has an effect. forget() clears only the flag; the
 * printer keeps its settings.
 */
#include "framework/currentprinter.h"

#include <QPageLayout>
#include <QPrinter>

namespace framework {

namespace {

bool& chosen()
{
    static bool chosen = false;
    return chosen;
}

} // namespace

QPrinter& CurrentPrinter::printer()
{
    // Built on the first call, not at load time, because QPrinter needs the application object.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool CurrentPrinter::isChosen()
{
    return chosen();
}

void CurrentPrinter::markChosen()
{
    chosen() = true;
}

void CurrentPrinter::forget()
{
    chosen() = false;
}

void CurrentPrinter::applyTo(QPrinter& target)
{
    if (!chosen())
        return;
    const QPrinter& source = printer();
    // The printer goes first: changing it may reset the paper to the new printer's default.
    if (source.outputFormat() == QPrinter::NativeFormat && !source.printerName().isEmpty())
        target.setPrinterName(source.printerName());
    else if (!source.outputFileName().isEmpty())
        target.setOutputFileName(source.outputFileName());
    const QPageLayout layout = source.pageLayout();
    target.setPageSize(layout.pageSize());
    target.setPageOrientation(layout.orientation());
    target.setCopyCount(source.copyCount());
    target.setCollateCopies(source.collateCopies());
}

} // namespace framework
