#include "platform/xlsx/packagewriter.h"

#include "platform/xlsx/error.h"
#include "platform/xlsx/workbook.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

namespace xlsx::detail {
namespace {

[[noreturn]] void fail(lxw_error error, const QString& where, int systemError = 0)
{
    QString text = where + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(error));
    if (systemError)
        text += QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(systemError));
    throw Error(text.toStdString());
}

QString cellName(const Worksheet& sheet, int row, int column)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column));
    return sheet.name() + QLatin1Char('!') + QString::fromLatin1(name);
}

} // namespace

PackageWriter::PackageWriter(const Workbook& workbook)
    : m_workbook(workbook)
{
}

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
    m_lxw = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!m_lxw)
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED, path);

    m_dateFormat = workbook_add_format(m_lxw);
    format_set_num_format(m_dateFormat, m_workbook.dateFormat().toUtf8().constData());
    m_dateTimeFormat = workbook_add_format(m_lxw);
    format_set_num_format(m_dateTimeFormat, m_workbook.dateTimeFormat().toUtf8().constData());

    for (int i = 0; i < m_workbook.sheetCount(); ++i)
        writeSheet(m_workbook.sheet(i));

    lxw_workbook* lxw = m_lxw;
    m_lxw = nullptr; // workbook_close frees it, whatever it returns
    errno = 0;
    if (const lxw_error error = workbook_close(lxw))
        fail(error, path, error == LXW_ERROR_CREATING_XLSX_FILE ? errno : 0);
}

void PackageWriter::writeSheet(const Worksheet& sheet)
{
    const QByteArray name = sheet.name().toUtf8();
    if (const lxw_error error = workbook_validate_sheet_name(m_lxw, name.constData()))
        fail(error, QStringLiteral("worksheet \"%1\"").arg(sheet.name()));
    lxw_worksheet* ws = workbook_add_worksheet(m_lxw, name.constData());
    if (!ws)
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED, sheet.name());

    for (const auto& [column, width] : sheet.columnWidths()) {
        const auto col = static_cast<lxw_col_t>(column);
        if (const lxw_error error = worksheet_set_column(ws, col, col, width, nullptr))
            fail(error, sheet.name());
    }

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
                fail(error, cellName(sheet, r, c));
        }
    }
}

} // namespace xlsx::detail
