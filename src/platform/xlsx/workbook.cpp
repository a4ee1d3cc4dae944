/*
 * Keeps the ordered list of worksheets and hands the whole workbook to a PackageWriter made anew
 * for each save.
 */
#include "platform/xlsx/workbook.h"

#include "platform/xlsx/error.h"
#include "platform/xlsx/packagewriter.h"

namespace xlsx {

Workbook::Workbook()
{
    addSheet();
}

Workbook::~Workbook() = default;

Worksheet& Workbook::sheet(int index)
{
    return const_cast<Worksheet&>(static_cast<const Workbook*>(this)->sheet(index));
}

const Worksheet& Workbook::sheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        throw Error(QStringLiteral("The workbook has no worksheet %1").arg(index).toStdString());
    return *m_sheets[index];
}

Worksheet& Workbook::addSheet()
{
    return addSheet(defaultSheetName());
}

Worksheet& Workbook::addSheet(const QString& name)
{
    // Held by pointer so that references returned earlier stay valid when the vector grows.
    m_sheets.push_back(std::make_unique<Worksheet>(name));
    return *m_sheets.back();
}

void Workbook::save() const
{
    if (m_fileName.isEmpty())
        throw Error("The workbook has no file name to save to");
    save(m_fileName);
}

void Workbook::save(const QString& path) const
{
    detail::PackageWriter(*this).write(path);
}

// Counts up from the sheet count plus one, ignoring case as spreadsheets do. With "Sheet1" and
// "sheet3" present it starts at 3, finds that taken and returns "Sheet4".
QString Workbook::defaultSheetName() const
{
    for (int n = sheetCount() + 1;; ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        bool used = false;
        for (const auto& sheet : m_sheets)
            used = used || sheet->name().compare(name, Qt::CaseInsensitive) == 0;
        if (!used)
            return name;
    }
}

} // namespace xlsx
