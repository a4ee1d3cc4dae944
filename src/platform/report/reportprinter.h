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
    // Hears each page printed or written, `done` of `total`; throwing exec::Cancelled stops
    // the run.
    using Progress = std::function<void(int done, int total)>;

    explicit ReportPrinter(Generator& generator, QWidget* parent = nullptr);

    // Replaces QPrintDialog, for tests.
    void setDialog(Dialog dialog) { m_dialog = std::move(dialog); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Prepares the report when needed and prints it; false when the dialog was cancelled or
    // the progress stopped the run: a file then keeps its older bytes and a printer's job is
    // aborted.
    bool print();
    // Draws pages first..last (0-based) on a printer already set up.
    void printPages(QPrinter& printer, int first, int last);

private:
    bool printOrWrite();
    // PdfExport::write, reporting its pages to the progress, its write failure in Portuguese.
    void writePdf(const QString& path, int first, int last);

    Generator& m_generator;
    QWidget* m_parent;
    Dialog m_dialog;
    Progress m_progress;
};

} // namespace report
