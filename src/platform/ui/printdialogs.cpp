/*
 * Lets the user set up the caller's QPrinter in a modal QPrintDialog, or passes the request to the
 * implementation installed through replace().
 */
#include "platform/ui/printdialogs.h"

#include "platform/ui/seam.h"

#include <QPrintDialog>
#include <QPrinter>

namespace ui {
namespace {

class QtPrintDialogs final : public PrintDialogs
{
public:
    bool choosePrinter(QPrinter& printer, const PrintSetup& setup) override
    {
        // The dialog works on the caller's printer itself, so the accepted settings are already in
        // it when exec() returns.
        QPrintDialog dialog(&printer, setup.parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, setup.pageRange);
        // Guarded because setMinMax() switches the page-range option on by itself, which would
        // undo a false set just above.
        if (setup.pageRange)
            dialog.setMinMax(setup.minPage, setup.maxPage);
        return dialog.exec() == QDialog::Accepted;
    }
};

detail::Seam<PrintDialogs>& seam()
{
    static QtPrintDialogs standard;
    static detail::Seam<PrintDialogs> instance(standard);
    return instance;
}

} // namespace

PrintDialogs& PrintDialogs::current()
{
    return seam().current();
}
PrintDialogs* PrintDialogs::replace(PrintDialogs* dialogs)
{
    return seam().replace(dialogs);
}

bool choosePrinter(QPrinter& printer, const PrintSetup& setup)
{
    return PrintDialogs::current().choosePrinter(printer, setup);
}

} // namespace ui
