#pragma once

#include <QString>

namespace framework {

// Opens a spreadsheet in the office suite (LibreOffice's soffice), started as a program of its
// own with the file's URL as its one argument; no shell sees the path.
class ExportOfficeSuite
{
public:
    // False when the program could not be started.
    static bool open(const QString& path);

    static QString program();
    // Replaces the program started (tests); returns the previous one.
    static QString setProgram(const QString& program);
};

} // namespace framework
