#pragma once

#include "platform/xlsx/worksheet.h"

#include <QString>

#include <memory>
#include <vector>

namespace xlsx {

// A workbook of worksheets held in memory and written as an .xlsx file on save.
// It can be changed and saved again any number of times; every save rewrites the
// whole file.
class Workbook
{
public:
    // A new workbook has one empty worksheet, "Sheet1".
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    Worksheet& sheet(int index);
    const Worksheet& sheet(int index) const;

    // Appends a worksheet named "Sheet" plus the first free number from the new sheet count on.
    Worksheet& addSheet();
    Worksheet& addSheet(const QString& name);

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // Number formats of date and date-time cells, in spreadsheet format codes.
    const QString& dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString& format) { m_dateFormat = format; }
    const QString& dateTimeFormat() const { return m_dateTimeFormat; }
    void setDateTimeFormat(const QString& format) { m_dateTimeFormat = format; }

    // Writes the file named by fileName(), overwriting it; throws xlsx::Error.
    void save() const;
    // Writes the workbook to path without changing fileName().
    void save(const QString& path) const;

private:
    QString defaultSheetName() const;

    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    QString m_fileName;
    QString m_dateFormat = QStringLiteral("dd/mm/yyyy");
    QString m_dateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");
};

} // namespace xlsx
