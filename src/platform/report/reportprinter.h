#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace report {

class Generator;

// Sends a report to the device its settings name: the printer (after the print dialog when
// asked for, honouring its page range and print-to-file) or a PDF file.
class ReportPrinter
{
public:
    // Shows the print dialog for `printer`; false when the user cancels.
    using Dialog = std::function<bool(QPrinter& printer, int pageCount, bool allowPrintToFile)>;

    explicit ReportPrinter(Generator& generator, QWidget* parent = nullptr);

    // Replaces QPrintDialog, for tests.
    void setDialog(Dialog dialog) { m_dialog = std::move(dialog); }
    // Prepares the report when needed and prints it; false when the dialog was cancelled.
    bool print();
    // Draws pages first..last (0-based) on a printer already set up.
    void printPages(QPrinter& printer, int first, int last);

private:
    // PdfExport::write, its write failure worded in Portuguese.
    void writePdf(const QString& path, int first, int last);

    Generator& m_generator;
    QWidget* m_parent;
    Dialog m_dialog;
};

} // namespace report
