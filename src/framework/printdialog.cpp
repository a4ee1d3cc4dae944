#include "framework/printdialog.h"

#include "framework/currentprinter.h"
#include "platform/ui/printdialogs.h"

#include <QWidget>

namespace framework {

PrintDialog::PrintDialog(const QString& name, QWidget* window) : QObject(window), m_window(window) {
    setObjectName(name);
}

bool PrintDialog::execute() {
    ui::PrintSetup setup;
    setup.parent = m_window;
    setup.pageRange = m_pageRange;
    // The page count of a report is not known at set-up time.
    setup.minPage = 1;
    setup.maxPage = 9999;
    return ui::choosePrinter(CurrentPrinter::printer(), setup);
}

}  // namespace framework
