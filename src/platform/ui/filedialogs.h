#pragma once

#include <QString>

class QWidget;

namespace ui {

// What a save-file dialog asks.
struct SaveFileRequest
{
    QWidget* parent = nullptr;
    QString title;
    // Initial folder and file name.
    QString fileName;
    // Qt file filter such as "Planilhas (*.xlsx)"; empty for none.
    QString filter;
    // Added to a name typed without an extension; without a dot.
    QString defaultSuffix;
    // Asks before an existing file is chosen; off by default, as callers ask themselves.
    bool confirmOverwrite = false;
};

// Asks the user for file names.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen path; empty when the user cancelled.
    virtual QString saveFileName(const SaveFileRequest& request) = 0;

    static FileDialogs& current();
    // Installs dialogs (not owned; null restores the standard one); returns the previous one.
    static FileDialogs* replace(FileDialogs* dialogs);
};

// Runs the save-file dialog of FileDialogs::current().
QString saveFileName(const SaveFileRequest& request);

} // namespace ui
