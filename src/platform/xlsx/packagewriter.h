#pragma once

#include <QString>

#include <map>

struct lxw_workbook;
struct lxw_format;

namespace xlsx {

class Workbook;
class Worksheet;

namespace detail {

// Writes one Workbook to an .xlsx file through libxlsxwriter, rows streamed in order.
class PackageWriter
{
public:
    explicit PackageWriter(const Workbook& workbook);
    ~PackageWriter();
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    // Written whole or not at all (io::AtomicFile). Throws xlsx::Error with libxlsxwriter's
    // message, or io::WriteError.
    void write(const QString& path);

    // The style that shows numbers in numberFormat, made once per format and file; none for an
    // empty format, which is the spreadsheet's General.
    lxw_format* numberFormat(const QString& numberFormat);

private:
    void writeSheet(const Worksheet& sheet);

    const Workbook& m_workbook;
    lxw_workbook* m_lxw = nullptr;
    lxw_format* m_dateFormat = nullptr;
    lxw_format* m_dateTimeFormat = nullptr;
    std::map<QString, lxw_format*> m_numberFormats;
};

} // namespace detail
} // namespace xlsx
