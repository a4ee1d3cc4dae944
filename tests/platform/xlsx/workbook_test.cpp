/*
 * Tests the xlsx writer from the outside: workbooks are built through Workbook and Worksheet,
 * saved to disk, and the XML that unzip extracts from the package is searched for expected
 * strings. Rows reach a file on two paths, as cells held by the sheet or streamed by a RowSource
 * while the save runs, and ScriptedRows supplies the second. Refused values, names and targets are
 * checked through the exception they raise. Calls count rows and columns from 0 while the XML uses
 * A1 references, so a value set at (1, 0) is looked up as A2.
 */
#include "platform/io/smallfilesystem.h"
#include "platform/xlsx/error.h"
#include "platform/xlsx/rowwriter.h"
#include "platform/xlsx/workbook.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

using testing::HasSubstr;
using testing::Not;

namespace {

// googletest builds a new fixture object for each test, so each has its own temporary directory,
// removed with the object. File names can therefore repeat between tests without clashing.
class WorkbookTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a machine without unzip
        // reports this one cause instead of a series of empty XML strings.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            << "these tests read the written files with unzip (Debian package unzip)";
        ASSERT_TRUE(m_dir.isValid());
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // One part of the written package, as unzip prints it.
    static std::string part(const QString& file, const QString& member)
    {
        QProcess unzip;
        // The -p option sends the bytes of the member to standard output with no file names or
        // progress lines, so the returned string is the bare XML.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(unzip.waitForFinished(30000));
        EXPECT_EQ(unzip.exitCode(), 0) << "no " << member.toStdString() << " in " << file.toStdString();
        return unzip.readAllStandardOutput().toStdString();
    }

    static std::string saveError(const xlsx::Workbook& book, const QString& file)
    {
        // An empty result means the save succeeded. Only xlsx::Error is turned into text; an
        // exception of another type leaves this helper and fails the test.
        try {
            book.save(file);
        } catch (const xlsx::Error& e) {
            return e.what();
        }
        return {};
    }

    QTemporaryDir m_dir;
};

TEST_F(WorkbookTest, WritesNamedSheetWithTextNumbersAndDates)
{
    xlsx::Workbook book;
    xlsx::Worksheet& sheet = book.sheet(0);
    sheet.setName(QStringLiteral("Relatório"));
    sheet.setText(0, 0, QStringLiteral("Descrição"));
    sheet.setText(0, 1, QStringLiteral("Emissão"));
    sheet.setNumber(1, 0, 1234.5);
    sheet.setDate(1, 1, QDate(2024, 3, 5));
    // 18:00 is 18/24 of a day, so this cell must hold the serial of the date plus 0.75, that is
    // 45356.75.
    sheet.setDateTime(1, 2, QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
    sheet.setNumber(2, 0, -7);
    // A null string must produce no cell at all, which the missing B3 below confirms.
    sheet.setText(2, 1, QString());
    // Column index 1 is the second column, written in the XML as min and max 2.
    sheet.setColumnWidth(1, 30);

    const QString file = path(QStringLiteral("rel.xlsx"));
    book.save(file);

    const std::string workbookXml = part(file, QStringLiteral("xl/workbook.xml"));
    EXPECT_THAT(workbookXml, HasSubstr("<sheet name=\"Relatório\" sheetId=\"1\""));

    const std::string sheetXml = part(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_THAT(sheetXml, HasSubstr("<t>Descrição</t>"));
    EXPECT_THAT(sheetXml, HasSubstr("<t>Emissão</t>"));
    EXPECT_THAT(sheetXml, HasSubstr("<c r=\"A2\"><v>1234.5</v></c>"));
    // Dates are stored as plain day numbers, and only the style tells them from other numbers:
    // s="1" for a date and s="2" for a date with time. Ordinary numbers such as A2 carry no s
    // attribute.
    EXPECT_THAT(sheetXml, HasSubstr("<c r=\"B2\" s=\"1\"><v>45356</v></c>"));
    EXPECT_THAT(sheetXml, HasSubstr("<c r=\"C2\" s=\"2\"><v>45356.75</v></c>"));
    EXPECT_THAT(sheetXml, HasSubstr("<c r=\"A3\"><v>-7</v></c>"));
    EXPECT_THAT(sheetXml, Not(HasSubstr("r=\"B3\"")));
    // The match stops after the first decimal, so the remaining digits of the stored width are
    // left open.
    EXPECT_THAT(sheetXml, HasSubstr("<col min=\"2\" max=\"2\" width=\"30.7"));

    const std::string styles = part(file, QStringLiteral("xl/styles.xml"));
    EXPECT_THAT(styles, HasSubstr("formatCode=\"dd/mm/yyyy\""));
    EXPECT_THAT(styles, HasSubstr("formatCode=\"dd/mm/yyyy hh:mm:ss\""));
}

TEST_F(WorkbookTest, DateSerialsFollowTheSpreadsheetCalendar)
{
    struct Case
    {
        QDate date;
        double serial;
    };
    // The step from 59 to 61 is the point of this table: serial 60 belongs to a day the real
    // calendar lacks, so dates from 1 March 1900 on lie one higher than a plain count of days from
    // 1 January 1900 would put them.
    const Case cases[] = {
        {QDate(1899, 12, 30), 0}, // the zero date-time
        {QDate(1900, 1, 1), 1},     {QDate(1900, 2, 28), 59},
        {QDate(1900, 3, 1), 61}, // after the 29/02/1900 spreadsheets count
        {QDate(2024, 3, 5), 45356}, {QDate(9999, 12, 31), 2958465},
    };
    xlsx::Worksheet sheet(QStringLiteral("s"));
    for (const Case& c : cases) {
        sheet.setDate(0, 0, c.date);
        // Exact comparison of doubles is fine here, since whole numbers of this size are
        // represented without rounding.
        EXPECT_EQ(sheet.cell(0, 0).number, c.serial) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(sheet.cell(0, 0).type, xlsx::Worksheet::CellType::Date);
    }
    // These lie just outside the accepted dates. 30/12/1899 takes serial 0 and 01/01/1900 takes 1,
    // which leaves no whole serial for 31/12/1899, so it is refused although its neighbours are
    // accepted. The last value is a null date.
    for (const QDate bad : {QDate(1899, 12, 29), QDate(1899, 12, 31), QDate(10000, 1, 1), QDate()})
        EXPECT_THROW(sheet.setDate(0, 0, bad), xlsx::Error) << bad.toString(Qt::ISODate).toStdString();
    EXPECT_THROW(sheet.setDateTime(0, 0, QDateTime()), xlsx::Error);
}

TEST_F(WorkbookTest, SavingAgainRewritesTheChangedWorkbook)
{
    xlsx::Workbook book;
    const QString file = path(QStringLiteral("again.xlsx"));
    book.setFileName(file);
    // The same Workbook object is saved twice to one path. Each run adds a sheet, so the second
    // save must hold three, and it must replace the text of the first run instead of adding to it.
    for (int run = 1; run <= 2; ++run) {
        book.sheet(0).clear();
        book.addSheet();
        // In the second run the sheet may already bear this name; setting it again must not count
        // as a duplicate.
        book.sheet(0).setName(QStringLiteral("Relatório"));
        book.sheet(0).setText(0, 0, QStringLiteral("run %1").arg(run));
        book.save();
    }
    EXPECT_EQ(book.fileName(), file);
    const std::string workbookXml = part(file, QStringLiteral("xl/workbook.xml"));
    EXPECT_THAT(workbookXml, HasSubstr("<sheet name=\"Relatório\" sheetId=\"1\""));
    EXPECT_THAT(workbookXml, HasSubstr("<sheet name=\"Sheet2\" sheetId=\"2\""));
    EXPECT_THAT(workbookXml, HasSubstr("<sheet name=\"Sheet3\" sheetId=\"3\""));
    const std::string sheetXml = part(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_THAT(sheetXml, HasSubstr("<t>run 2</t>"));
    EXPECT_THAT(sheetXml, Not(HasSubstr("run 1")));
}

TEST_F(WorkbookTest, DefaultSheetNamesSkipNamesInUse)
{
    xlsx::Workbook book;
    // The lower-case name blocks the default "Sheet2", so names are compared without regard to
    // case and the next free number is 3.
    book.sheet(0).setName(QStringLiteral("sheet2"));
    EXPECT_EQ(book.addSheet().name(), QStringLiteral("Sheet3"));
}

TEST_F(WorkbookTest, FailuresCarryTheWriterText)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*prepare)(xlsx::Workbook&);
        const char* message;
    };
    // The preparations run outside any try block, so setName, addSheet and setText have to accept
    // these values, and the refusal comes from save. "SHEET1" collides with the default name
    // Sheet1 in spite of its case, 32 characters is one over the limit, and the cell (4, 2) is
    // reported as C5.
    const Case cases[] = {
        {"slash in name", [](xlsx::Workbook& b) { b.sheet(0).setName(QStringLiteral("a/b")); },
         "invalid characters"},
        {"32 characters", [](xlsx::Workbook& b) { b.sheet(0).setName(QString(32, QLatin1Char('x'))); },
         "31 characters"},
        {"duplicate", [](xlsx::Workbook& b) { b.addSheet(QStringLiteral("SHEET1")); }, "already in use"},
        {"long text", [](xlsx::Workbook& b) { b.sheet(0).setText(4, 2, QString(40000, QLatin1Char('y'))); },
         "Sheet1!C5: String exceeds Excel's limit of 32,767 characters"},
    };
    for (const Case& c : cases) {
        xlsx::Workbook book;
        c.prepare(book);
        EXPECT_THAT(saveError(book, path(QStringLiteral("bad.xlsx"))), HasSubstr(c.message)) << c.what;
    }

    xlsx::Workbook book;
    // The parent directories do not exist, and save must not create them. The message has to carry
    // the path, the writer's text and the reason given by the system.
    const QString unwritable = path(QStringLiteral("missing/dir/x.xlsx"));
    const std::string message = saveError(book, unwritable);
    EXPECT_THAT(message, HasSubstr(unwritable.toStdString() + ": Error creating output xlsx file"));
    EXPECT_THAT(message, HasSubstr("No such file or directory"));
    EXPECT_THROW(book.save(), xlsx::Error); // no file name set
}

TEST_F(WorkbookTest, RefusesCellsOutsideTheSheet)
{
    xlsx::Worksheet sheet(QStringLiteral("s"));
    // A sheet has 1048576 rows and 16384 columns, so the highest valid indexes are 1048575 and
    // 16383; both calls use the first index past the end.
    EXPECT_THROW(sheet.setNumber(1048576, 0, 1), xlsx::Error);
    EXPECT_THROW(sheet.setText(0, 16384, QStringLiteral("x")), xlsx::Error);
    EXPECT_THROW(sheet.setNumber(-1, 0, 1), xlsx::Error);
    EXPECT_THROW(sheet.setNumber(0, 0, std::nan("")), xlsx::Error);
    // A refused write must leave nothing behind: the row count stays 0 even though the NaN was
    // aimed at the valid cell (0, 0).
    EXPECT_EQ(sheet.rowCount(), 0);
    EXPECT_EQ(sheet.columnWidth(3), xlsx::Worksheet::defaultColumnWidth);
}

// Runs a script of cell writes on every save and counts the saves.
class ScriptedRows : public xlsx::RowSource
{
public:
    explicit ScriptedRows(std::function<void(xlsx::RowWriter&)> script)
        : m_script(std::move(script))
    {}
    void writeRows(xlsx::RowWriter& rows) override
    {
        // Counted before the script runs, so a save whose script throws is counted as well.
        ++saves;
        m_script(rows);
    }
    int saves = 0;

private:
    std::function<void(xlsx::RowWriter&)> m_script;
};

TEST_F(WorkbookTest, RowsOfASourceFollowTheCellsSetOnTheSheet)
{
    xlsx::Workbook book;
    xlsx::Worksheet& sheet = book.sheet(0);
    sheet.setText(0, 0, QStringLiteral("Descrição"));
    sheet.setText(0, 3, QStringLiteral("Emissão"));
    auto source = std::make_shared<ScriptedRows>([](xlsx::RowWriter& rows) {
        // Runs during the save. Row 0 holds the two headings set on the sheet, so the source
        // starts at row 1, which the XML calls row 2.
        EXPECT_EQ(rows.row(), 1);
        rows.setText(0, QStringLiteral("Ação & <caixa>"));
        rows.setNumber(1, 1234.5);
        rows.setText(2, QString());
        rows.setDate(3, QDate(2024, 3, 5));
        rows.nextRow();
        // A narrow string literal goes in as UTF-8, beside the QString form used above.
        rows.setText(0, "utf8 já");
        rows.setDateTime(3, QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
        // Moves on to a row that stays empty; the check below makes sure that no row 4 is written
        // for it.
        rows.nextRow();
    });
    // The test keeps its own shared pointer, so the counter can still be read after the sheet has
    // dropped the source.
    sheet.setRowSource(source);
    EXPECT_EQ(sheet.rowCount(), 1) << "a source's rows are not held by the sheet";

    const QString file = path(QStringLiteral("source.xlsx"));
    // Two saves of an unchanged sheet must ask the source for its rows twice, since the sheet does
    // not keep them.
    book.save(file);
    book.save(file);
    EXPECT_EQ(source->saves, 2);

    const std::string sheetXml = part(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    for (const char* cell : {"<t>Descrição</t>", "<t>Emissão</t>", "<t>Ação &amp; &lt;caixa&gt;</t>",
                             "<c r=\"B2\"><v>1234.5</v></c>", "<c r=\"D2\" s=\"1\"><v>45356</v></c>",
                             "<t>utf8 já</t>", "<c r=\"D3\" s=\"2\"><v>45356.75</v></c>"})
        EXPECT_THAT(sheetXml, HasSubstr(cell));
    EXPECT_THAT(sheetXml, Not(HasSubstr("r=\"C2\""))) << "an empty text leaves the cell empty";
    EXPECT_THAT(sheetXml, Not(HasSubstr("<row r=\"4\"")));

    // Clearing removes the source along with the cells: the next save leaves the counter at 2 and
    // writes no cell. The space in "<c " keeps the search from matching col elements.
    sheet.clear();
    EXPECT_EQ(sheet.rowSource(), nullptr);
    book.save(file);
    EXPECT_EQ(source->saves, 2);
    EXPECT_THAT(part(file, QStringLiteral("xl/worksheets/sheet1.xml")), Not(HasSubstr("<c ")));
}

// Each number format becomes one style of the file, shared by every cell that shows it.
TEST_F(WorkbookTest, NumbersOfASourceCarryTheirFormatOneStyleAFormat)
{
    xlsx::Workbook book;
    book.sheet(0).setRowSource(std::make_shared<ScriptedRows>([](xlsx::RowWriter& rows) {
        // Shown with three decimals this value would round to 1,000.000, so finding 999.9996 in
        // the XML proves that the format affects the display alone.
        rows.setNumber(0, 999.9996, QStringLiteral("#,##0.000"));
        rows.setNumber(1, 12, QStringLiteral("0"));
        rows.setNumber(2, 1.5, QString());
        rows.setDate(3, QDate(2024, 3, 5));
        rows.nextRow();
        rows.setNumber(0, -1234567.5, QStringLiteral("#,##0.000"));
        rows.setNumber(1, 7, QStringLiteral("0"));
        rows.nextRow();
    }));
    const QString file = path(QStringLiteral("formats.xlsx"));
    book.save(file);

    const std::string sheetXml = part(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Gives the s attribute of a cell, or an empty string if it has none. For <c r="D2" s="1"> the
    // tag is cut before its closing bracket, and the text between the quotes after s= gives "1".
    // Cells are compared by these strings, so the test does not depend on how the styles are
    // numbered.
    const auto style = [&sheetXml](const char* cell) {
        const std::string start = std::string("<c r=\"") + cell + "\"";
        const std::size_t at = sheetXml.find(start);
        EXPECT_NE(at, std::string::npos) << cell;
        const std::string tag = sheetXml.substr(at, sheetXml.find('>', at) - at);
        const std::size_t s = tag.find(" s=\"");
        return s == std::string::npos ? std::string() : tag.substr(s + 4, tag.find('"', s + 4) - s - 4);
    };
    EXPECT_FALSE(style("A1").empty());
    EXPECT_EQ(style("A2"), style("A1"));
    EXPECT_FALSE(style("B1").empty());
    EXPECT_EQ(style("B2"), style("B1"));
    EXPECT_NE(style("B1"), style("A1"));
    EXPECT_NE(style("D1"), style("A1"));
    EXPECT_EQ(style("C1"), std::string()) << "no format is the General one";
    EXPECT_THAT(sheetXml, HasSubstr("<v>999.9996</v>")) << "the value stays as it is";

    const std::string styles = part(file, QStringLiteral("xl/styles.xml"));
    EXPECT_THAT(styles, HasSubstr("formatCode=\"#,##0.000\""));
    // The first and the last occurrence are at the same position, so the format is declared
    // exactly once although two cells use it.
    EXPECT_EQ(styles.find("formatCode=\"#,##0.000\""), styles.rfind("formatCode=\"#,##0.000\""));
}

TEST_F(WorkbookTest, ASourceThatFailsEndsTheSaveWithoutAFile)
{
    struct Case
    {
        const char* what;
        std::function<void(xlsx::RowWriter&)> script;
        const char* message;
    };
    const Case cases[] = {
        {"own failure",
         [](xlsx::RowWriter& rows) {
             // One row is handed over before the throw, so the save fails with part of the sheet
             // already produced.
             rows.setNumber(0, 1);
             rows.nextRow();
             throw std::runtime_error("database gone");
         },
         "database gone"},
        {"past the last row",
         [](xlsx::RowWriter& rows) {
             // Stops at index 1048576, one past the last row. Moving there raises nothing; the
             // write that follows is what fails, and it is reported as A1048577.
             while (rows.row() < 1048576)
                 rows.nextRow();
             rows.setNumber(0, 1);
         },
         "Sheet1!A1048577: Worksheet row or column index out of range"},
        {"undefined number", [](xlsx::RowWriter& rows) { rows.setNumber(0, std::nan("")); },
         "infinite or undefined"},
        {"date before 1900", [](xlsx::RowWriter& rows) { rows.setDate(0, QDate(1850, 1, 1)); },
         "outside the years 1900 to 9999"},
    };
    for (const Case& c : cases) {
        xlsx::Workbook book;
        book.sheet(0).setRowSource(std::make_shared<ScriptedRows>(c.script));
        const QString file = path(QStringLiteral("failed.xlsx"));
        // saveError would not do here: the source's own std::runtime_error must come through save,
        // and it is not required to be an xlsx::Error.
        try {
            book.save(file);
            ADD_FAILURE() << c.what << ": saved";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
        EXPECT_FALSE(QFile::exists(file)) << c.what;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // googletest takes its own options out of argc and argv. The result of RUN_ALL_TESTS has to be
    // returned, as it becomes the exit code by which a test runner sees failures.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Tests register themselves during static initialisation, so those placed after main run like the
// others. This one overwrites text with text, text with a number and a number with empty text; the
// last leaves A2 out of the file.
TEST_F(WorkbookTest, ACellOverwrittenKeepsOnlyItsLastValue)
{
    xlsx::Workbook book;
    xlsx::Worksheet& sheet = book.sheet(0);
    sheet.setText(0, 0, QStringLiteral("primeiro"));
    sheet.setText(0, 0, QStringLiteral("Ação"));
    sheet.setText(0, 1, QStringLiteral("texto"));
    sheet.setNumber(0, 1, 2.5);
    sheet.setNumber(1, 0, 1);
    sheet.setText(1, 0, QString());
    EXPECT_EQ(sheet.cell(0, 0).text, QStringLiteral("Ação"));
    EXPECT_EQ(sheet.cell(0, 1).type, xlsx::Worksheet::CellType::Number);
    EXPECT_EQ(sheet.cell(0, 1).number, 2.5);
    EXPECT_TRUE(sheet.cell(0, 1).text.isEmpty());
    // Reading a position that was never written gives an Empty cell and does not throw.
    EXPECT_EQ(sheet.cell(5, 9).type, xlsx::Worksheet::CellType::Empty);

    const QString file = path(QStringLiteral("over.xlsx"));
    book.save(file);
    const std::string sheetXml = part(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_THAT(sheetXml, HasSubstr("<t>Ação</t>"));
    EXPECT_THAT(sheetXml, Not(HasSubstr("primeiro")));
    EXPECT_THAT(sheetXml, Not(HasSubstr("texto")));
    EXPECT_THAT(sheetXml, HasSubstr("<c r=\"B1\"><v>2.5</v></c>"));
    EXPECT_THAT(sheetXml, Not(HasSubstr("r=\"A2\"")));
}

// Small sheets are where a buffered writer lost the failure; the older file must survive.
TEST_F(WorkbookTest, AFullDiskFailsWithItsReasonAndKeepsTheOlderFile)
{
    testing_fs::SmallFileSystem fs;
    SKIP_UNLESS_MOUNTED(fs);
    // The older file has to be put in place before the space is used up.
    fs.put(QStringLiteral("older.xlsx"), "older sheet");
    fs.fill();
    xlsx::Workbook book;
    book.sheet(0).setText(0, 0, QStringLiteral("one cell"));
    // Saves onto the name of the older file, so a writer that truncated its target first would
    // lose the content checked below.
    const std::string message = saveError(book, fs.filePath(QStringLiteral("older.xlsx")));
    EXPECT_THAT(message, HasSubstr("No space left on device"));
    QFile older(fs.filePath(QStringLiteral("older.xlsx")));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older sheet"));
}

TEST_F(WorkbookTest, RefusesToReplaceADevice)
{
    const QString link = path(QStringLiteral("null.xlsx"));
    // The target is reached through a symbolic link, so the refusal must judge what the link
    // points to. The link has to be there afterwards, neither replaced nor removed.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    xlsx::Workbook book;
    EXPECT_THAT(saveError(book, link), HasSubstr("not a regular file"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}
