#pragma once

#include "platform/report/reportprinter.h"

#include <QObject>

class QWidget;

namespace framework {

// A window's print set-up dialog: lets the user choose the current printer and its settings.
class PrintDialog : public QObject
{
    Q_OBJECT

public:
    // window: the dialog's parent, also this component's owner.
    PrintDialog(const QString& name, QWidget* window);

    bool pageRange() const { return m_pageRange; }
    void setPageRange(bool on) { m_pageRange = on; }

    // Runs the dialog on CurrentPrinter::printer(); false when the user cancelled. An accepted
    // set-up is the one the next print starts from.
    bool execute();

    // The print dialog of a report printed from window: the module's dialog with pages 1 to the
    // report's count, opened on the printer chosen in the set-up, if any.
    static report::ReportPrinter::Dialog forReport(QWidget* window);

private:
    QWidget* m_window;
    bool m_pageRange = false;
};

} // namespace framework
