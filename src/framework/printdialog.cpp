/*
 * Opens the printer dialog in two ways: execute() edits the shared current printer directly, while
 * forReport() returns a callback that first applies that printer to the report's own QPrinter.
 */
#include "framework/printdialog.h"

#include "framework/currentprinter.h"
#include "platform/ui/printdialogs.h"

#include <QWidget>

namespace framework {

PrintDialog::PrintDialog(const QString& name, QWidget* window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(name);
}

bool PrintDialog::execute()
{
    ui::PrintSetup setup;
    setup.parent = m_window;
    setup.pageRange = m_pageRange;
    // The page count of a report is not known at set-up time.
    setup.minPage = 1;
    setup.maxPage = 9999;
    if (!ui::choosePrinter(CurrentPrinter::printer(), setup))
        return false;
    // Reached only after acceptance, so a cancelled dialog marks nothing.
    CurrentPrinter::markChosen();
    return true;
}

report::ReportPrinter::Dialog PrintDialog::forReport(QWidget* window)
{
    // The lambda holds the bare pointer, so window must still exist when the report runs it.
    return [window](QPrinter& printer, int pageCount, bool) {
        CurrentPrinter::applyTo(printer);
        ui::PrintSetup setup;
        setup.parent = window;
        setup.pageRange = true;
        setup.maxPage = pageCount;
        return ui::choosePrinter(printer, setup);
    };
}

} // namespace framework
