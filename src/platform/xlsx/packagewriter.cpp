/*
 * Writes a Workbook to disk through libxlsxwriter in one pass. write opens a temporary file,
 * creates the library's workbook on it, adds the shared date styles and sends the sheets one by
 * one through writeSheet. A sheet's stored cells go first, then its RowSource continues below them
 * through a RowWriter, which calls back into numberFormat for styles. Both helpers need the m_lxw
 * that write sets, and the code after a failOn call counts on it not returning.
 */
#include "platform/xlsx/packagewriter.h"

#include "platform/io/atomicfile.h"
#include "platform/io/writeerror.h"
#include "platform/xlsx/detail/writerfailure.h"
#include "platform/xlsx/rowwriter.h"
#include "platform/xlsx/workbook.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace xlsx::detail {

PackageWriter::PackageWriter(const Workbook& workbook)
    : m_workbook(workbook)
{}

// Covers a write that left by exception before the close: m_lxw is still set, and the half-built
// workbook is freed without being saved.
PackageWriter::~PackageWriter()
{
    if (m_lxw)
        lxw_workbook_free(m_lxw);
}

void PackageWriter::write(const QString& path)
{
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // Rows go out as they are written, so the sheets are not held twice in memory.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    // Styles belong to one library workbook, so pointers cached by an earlier write would dangle
    // in this one.
    m_numberFormats.clear();
    std::optional<io::AtomicFile> file;
    try {
        file.emplace(path);
    } catch (const io::WriteError& error) {
        failOn(LXW_ERROR_CREATING_XLSX_FILE, path, error.reason());
    }
    m_lxw = workbook_new_opt(QFile::encodeName(file->temporaryPath()).constData(), &options);
    if (!m_lxw)
        failOn(LXW_ERROR_MEMORY_MALLOC_FAILED, path);

    m_dateFormat = workbook_add_format(m_lxw);
    format_set_num_format(m_dateFormat, m_workbook.dateFormat().toUtf8().constData());
    m_dateTimeFormat = workbook_add_format(m_lxw);
    format_set_num_format(m_dateTimeFormat, m_workbook.dateTimeFormat().toUtf8().constData());

    for (int i = 0; i < m_workbook.sheetCount(); ++i)
        writeSheet(m_workbook.sheet(i));

    // The member is cleared before the result is looked at, or the destructor would free the
    // workbook again when failOn throws.
    lxw_workbook* lxw = m_lxw;
    m_lxw = nullptr; // workbook_close frees it, whatever it returns
    // Reset so that the reason added below comes from the close and not from an older failed call.
    errno = 0;
    if (const lxw_error error = workbook_close(lxw))
        failOn(error, path, errno ? QString::fromLocal8Bit(std::strerror(errno)) : QString());
    // Must follow the close: libxlsxwriter assembles the package only there, and until then the
    // temporary file is incomplete.
    try {
        file->commit();
    } catch (const io::WriteError& error) {
        failOn(LXW_ERROR_CREATING_XLSX_FILE, path, error.reason());
    }
}

// A thousand cells in "0.00" add one style: the first call creates it and the others find it in
// m_numberFormats. The library workbook owns the style, so callers must not free it.
lxw_format* PackageWriter::numberFormat(const QString& numberFormat)
{
    if (numberFormat.isEmpty())
        return nullptr;
    const auto known = m_numberFormats.find(numberFormat);
    if (known != m_numberFormats.end())
        return known->second;
    lxw_format* format = workbook_add_format(m_lxw);
    if (!format)
        failOn(LXW_ERROR_MEMORY_MALLOC_FAILED, numberFormat);
    format_set_num_format(format, numberFormat.toUtf8().constData());
    m_numberFormats.emplace(numberFormat, format);
    return format;
}

void PackageWriter::writeSheet(const Worksheet& sheet)
{
    const QByteArray name = sheet.name().toUtf8();
    if (const lxw_error error = workbook_validate_sheet_name(m_lxw, name.constData()))
        failOn(error, QStringLiteral("worksheet \"%1\"").arg(sheet.name()));
    lxw_worksheet* ws = workbook_add_worksheet(m_lxw, name.constData());
    if (!ws)
        failOn(LXW_ERROR_MEMORY_MALLOC_FAILED, sheet.name());

    for (const auto& [column, width] : sheet.columnWidths()) {
        const auto col = static_cast<lxw_col_t>(column);
        if (const lxw_error error = worksheet_set_column(ws, col, col, width, nullptr))
            failOn(error, sheet.name());
    }

    // Rows go out in rising order because in constant-memory mode the library flushes a row once a
    // later one is begun.
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const int columns = sheet.columnCount(r);
        for (int c = 0; c < columns; ++c) {
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            lxw_error error = LXW_NO_ERROR;
            switch (sheet.type(r, c)) {
            case Worksheet::CellType::Empty:
                break;
            case Worksheet::CellType::Text:
                error = worksheet_write_string(ws, row, col, sheet.utf8Text(r, c), nullptr);
                break;
            case Worksheet::CellType::Number:
                error = worksheet_write_number(ws, row, col, sheet.number(r, c), nullptr);
                break;
            case Worksheet::CellType::Date:
                error = worksheet_write_number(ws, row, col, sheet.number(r, c), m_dateFormat);
                break;
            case Worksheet::CellType::DateTime:
                error = worksheet_write_number(ws, row, col, sheet.number(r, c), m_dateTimeFormat);
                break;
            }
            if (error)
                failOn(error, cellName(sheet.name(), r, c));
        }
    }

    // The source starts right below the stored cells: with 3 stored rows, rowCount() is 3 and its
    // first row has index 3.
    if (RowSource* source = sheet.rowSource()) {
        RowWriter rows(*this, ws, sheet.name(), sheet.rowCount(), m_dateFormat, m_dateTimeFormat);
        source->writeRows(rows);
    }
}

} // namespace xlsx::detail
