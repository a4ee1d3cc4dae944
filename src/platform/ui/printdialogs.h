#pragma once

class QPrinter;
class QWidget;

namespace ui {

// What a print set-up dialog offers.
struct PrintSetup
{
    QWidget* parent = nullptr;
    // Lets the user choose a page range within minPage..maxPage.
    bool pageRange = false;
    int minPage = 1;
    int maxPage = 1;
};

// Lets the user choose the printer and its settings.
class PrintDialogs
{
public:
    virtual ~PrintDialogs() = default;
    // Configures printer from the user's choice; false when the user cancelled.
    virtual bool choosePrinter(QPrinter& printer, const PrintSetup& setup) = 0;

    static PrintDialogs& current();
    // Installs dialogs (not owned; null restores the standard one); returns the previous one.
    static PrintDialogs* replace(PrintDialogs* dialogs);
};

// Runs the print set-up dialog of PrintDialogs::current().
bool choosePrinter(QPrinter& printer, const PrintSetup& setup = PrintSetup());

} // namespace ui
