/*
 * Tests how the print form exports a query to a spreadsheet and a report to PDF. exportar_excel2
 * writes cells by field type, while exportar_excel recognises numbers and dates in the text and
 * widens columns. The fixture records message boxes, viewer calls and errors, and an answer to a
 * question is given before the export that asks it. Spreadsheets are checked by reading the XML
 * parts of the written file. The failure cases share one rule: a file that was there before keeps
 * its content.
 */
#include "exportfixture.h"
#include "formtesting.h"
#include "framework/C_Print_Form5.h"
#include "framework/exportofficesuite.h"
#include "framework/exportsave.h"
#include "platform/io/smallfilesystem.h"
#include "platform/db/session.h"
#include "platform/report/band.h"
#include "platform/report/generator.h"
#include "platform/report/memorydatasource.h"
#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gmock/gmock.h>

#include <sys/stat.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Expected messages are compared whole, so the blank before the line break is part of the text.
const QString concluida = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");
const QString exportado = QStringLiteral("Relatório exportado com sucesso");
const QString sobrescrever = QStringLiteral(
    "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString erroGerar = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");

// The file is closed when the helper returns, so the content is on disk before the export looks at
// it. A failed open fails the test but ends only this helper.
void writeFile(const QString& file, const QByteArray& content)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
}

// Gives an empty array when the file cannot be opened, so a missing file fails a comparison with
// its earlier content.
QByteArray readFile(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class SpreadsheetExportTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        execute(QStringLiteral("create table caixas(etiqueta varchar(20), peso real, volumes integer,"
                               " validade date)"));
        // One full record, one of nulls only, and one with a negative number, accents and a time
        // of day.
        execute(QStringLiteral("insert into caixas values ('CX-001', 12.5, 3, '2024-03-05'),"
                               " (null, null, null, null), ('Ação', -0.25, 7, '2025-12-31 18:00:00')"));
    }

    // The expression volumes || 'x' has no declared type, which covers the untyped field. Ordering
    // by rowid keeps the insertion order, on which the expected cell addresses depend.
    std::unique_ptr<db::Query> caixas()
    {
        return open(QStringLiteral("select etiqueta, peso, volumes, validade, volumes || 'x' as extra"
                                   " from caixas order by rowid"));
    }

    TF_Print_Form5 m_form;
};

TEST_F(SpreadsheetExportTest, WritesTheRelatorioSheetWithTypedCells)
{
    auto rows = caixas();
    // Only the first field gets a display name, so its title is replaced while the other titles
    // stay the field names.
    rows->setDisplayName(0, QStringLiteral("Etiqueta da Caixa"));
    m_boxes.answer(ui::Button::No);
    const QString file = path(QStringLiteral("caixas.xlsx"));

    m_form.exportar_excel2(*rows, file);

    ASSERT_EQ(m_boxes.texts(), QStringList{concluida});
    EXPECT_EQ(m_boxes.messages()[0].title, ".:: Processo Concluído ::.");
    EXPECT_EQ(m_boxes.messages()[0].buttons, ui::Button::Yes | ui::Button::No);
    EXPECT_TRUE(m_viewer.paths().isEmpty()) << "No opens nothing";
    // The export moves the caller's own query and leaves it at the end.
    EXPECT_TRUE(rows->eof());

    EXPECT_THAT(part(file, "xl/workbook.xml"), HasSubstr("<sheet name=\"Relatório\" sheetId=\"1\""));
    const std::string sheet = part(file, "xl/worksheets/sheet1.xml");
    // Titles take row 1, so record n is in row n + 1. Dates are day serials: 2024-01-01 is 45292,
    // and 64 days later 2024-03-05 is 45356. The time 18:00 adds 18/24, so the last date is
    // 46022.75.
    for (const char* cell :
         {"<t>Etiqueta da Caixa</t>", "<t>peso</t>", "<t>volumes</t>", "<t>validade</t>", "<t>extra</t>",
          // record 1: text, float, integer, date, an untyped expression as its text
          "<t>CX-001</t>", "<c r=\"B2\"><v>12.5</v></c>", "<c r=\"C2\"><v>3</v></c>",
          "<c r=\"D2\" s=\"1\"><v>45356</v></c>", "<t>3x</t>",
          // record 2: nulls give 0 in numbers and dates
          "<c r=\"B3\"><v>0</v></c>", "<c r=\"C3\"><v>0</v></c>", "<c r=\"D3\" s=\"1\"><v>0</v></c>",
          // record 3
          "<t>Ação</t>", "<c r=\"B4\"><v>-0.25</v></c>", "<c r=\"D4\" s=\"1\"><v>46022.75</v></c>"}) {
        EXPECT_THAT(sheet, HasSubstr(cell));
    }
    EXPECT_THAT(sheet, Not(HasSubstr("r=\"A3\""))) << "a null text is an empty cell";
    EXPECT_THAT(sheet, Not(HasSubstr("<col "))) << "no widths are set";
    EXPECT_THAT(part(file, "xl/styles.xml"), HasSubstr("formatCode=\"dd/mm/yyyy hh:mm:ss\""))
        << "dates are written as date-times";
}

TEST_F(SpreadsheetExportTest, EveryExportOfOneFormAddsAnEmptySheet)
{
    auto rows = caixas();
    const QString file = path(QStringLiteral("duas.xlsx"));
    m_form.exportar_excel2(*rows, file);
    // The form keeps one workbook between exports. The first export adds Sheet2 behind the report
    // sheet and the second adds Sheet3, while the rows go to the first sheet both times.
    m_form.exportar_excel2(*rows, file);

    const std::string book = part(file, "xl/workbook.xml");
    EXPECT_THAT(book, HasSubstr("<sheet name=\"Relatório\" sheetId=\"1\""));
    EXPECT_THAT(book, HasSubstr("<sheet name=\"Sheet2\" sheetId=\"2\""));
    EXPECT_THAT(book, HasSubstr("<sheet name=\"Sheet3\" sheetId=\"3\""));
    // The blank in "<c " matters: it matches a cell but not a column element.
    EXPECT_THAT(part(file, "xl/worksheets/sheet3.xml"), Not(HasSubstr("<c ")));
    // A title and three records fill rows 1 to 4, so a row 5 would mean that the second export was
    // appended to the first.
    EXPECT_THAT(part(file, "xl/worksheets/sheet1.xml"), Not(HasSubstr("r=\"A5\"")))
        << "the second export cleared the first one's rows";
}

TEST_F(SpreadsheetExportTest, AQueryWithoutRowsGivesTheHeaderOnly)
{
    // The condition 0 holds for no record, yet the query still has its fields, from which the
    // titles are written.
    auto rows = open(QStringLiteral("select etiqueta, peso from caixas where 0"));
    const QString file = path(QStringLiteral("vazio.xlsx"));
    m_form.exportar_excel2(*rows, file);
    const std::string sheet = part(file, "xl/worksheets/sheet1.xml");
    EXPECT_THAT(sheet, HasSubstr("<t>etiqueta</t>"));
    EXPECT_THAT(sheet, HasSubstr("<t>peso</t>"));
    EXPECT_THAT(sheet, Not(HasSubstr("<row r=\"2\"")));
}

TEST_F(SpreadsheetExportTest, AnExistingFileIsReplacedWithoutAQuestion)
{
    const QString file = path(QStringLiteral("antigo.xlsx"));
    writeFile(file, "not a workbook");
    auto rows = caixas();
    m_form.exportar_excel2(*rows, file);
    EXPECT_EQ(m_boxes.texts(), QStringList{concluida});
    EXPECT_THAT(part(file, "xl/worksheets/sheet1.xml"), HasSubstr("<t>CX-001</t>"));
    // Hidden files are listed too, so a temporary file whose name contains that of the target
    // would raise the count above 1.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter("antigo").size(), 1)
        << "no temporary file is left beside it";
}

TEST_F(SpreadsheetExportTest, YesOpensTheFileInTheViewer)
{
    m_boxes.answer(ui::Button::Yes);
    auto rows = caixas();
    const QString file = path(QStringLiteral("ver.xlsx"));
    m_form.exportar_excel2(*rows, file);
    EXPECT_EQ(m_viewer.paths(), QStringList{file});
    EXPECT_EQ(m_boxes.texts(), QStringList{concluida});
}

TEST_F(SpreadsheetExportTest, YesWithoutAnyViewerWarnsAndKeepsTheFile)
{
    m_boxes.answer(ui::Button::Yes);
    // The viewer reports failure, so after the question is answered with Yes a second box follows,
    // the warning.
    m_viewer.setResult(false);
    auto rows = caixas();
    const QString file = path(QStringLiteral("sem-visualizador.xlsx"));
    m_form.exportar_excel2(*rows, file);
    ASSERT_EQ(m_boxes.messages().size(), 2u);
    const ui::Message& warning = m_boxes.messages()[1];
    EXPECT_EQ(warning.title, ".:: Advertência ::.");
    EXPECT_EQ(warning.text, "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                            "Verifique se algum destes softwares estão instalado!");
    EXPECT_EQ(warning.icon, ui::Icon::Warning);
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(SpreadsheetExportTest, TheOfficeSuiteIsTheSecondWayToOpen)
{
    m_viewer.setResult(false);
    // "true" is a Unix command that starts and ends successfully at once, which is enough to count
    // as a started office suite.
    framework::ExportOfficeSuite::setProgram(QStringLiteral("true"));
    // No such file is written: the case covers only the order of the attempts, viewer first and
    // office suite next.
    m_form.AbrirPlanilha(path(QStringLiteral("-x.xlsx")));
    EXPECT_EQ(m_viewer.paths().size(), 1);
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << "no warning when the office suite starts";
}

TEST_F(SpreadsheetExportTest, AnUnwritablePathReportsItsReasonAndWritesNothing)
{
    // A regular file is used as if it were a folder, so nothing can be created under it, whatever
    // the user's permissions.
    writeFile(path(QStringLiteral("arquivo")), "x");
    const QString file = path(QStringLiteral("arquivo/rel.xlsx"));
    auto rows = caixas();
    m_form.exportar_excel2(*rows, file);
    ASSERT_EQ(m_boxes.messages().size(), 1u);
    // The general message comes first, then an empty line, then the specific reason, which names
    // the path.
    EXPECT_TRUE(m_boxes.texts()[0].startsWith(erroGerar + "\r\n\r\n")) << m_boxes.texts()[0].toStdString();
    EXPECT_THAT(m_boxes.texts()[0].toStdString(), HasSubstr("arquivo/rel.xlsx"));
    EXPECT_EQ(m_boxes.messages()[0].icon, ui::Icon::Information);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(m_errors.entries().empty()) << "the failure goes no further";
    // The query ends with this test body while the form lives on in the fixture, so a kept pointer
    // would dangle.
    EXPECT_EQ(m_form.XLS->sheet(0).rowSource(), nullptr) << "the workbook lets go of the query";
}

// Paths a user may type or pick: whatever they name, it is never replaced by something else.
TEST_F(SpreadsheetExportTest, APathThatIsNotARegularFileIsRefusedAndLeftAsItWas)
{
    const QString fifo = path(QStringLiteral("fila.xlsx"));
    // Opening a fifo for writing normally waits for a reader, so the export has to look at the
    // kind of file before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString nulo = path(QStringLiteral("nulo.xlsx"));
    // The link leads to a device. Replacing the path would turn the link into a plain file, which
    // the check after the loop would show.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), nulo));
    const QString pasta = path(QStringLiteral("pasta.xlsx"));
    ASSERT_TRUE(QDir().mkdir(pasta));
    for (const QString& alvo : {fifo, nulo, pasta}) {
        SCOPED_TRACE(alvo.toStdString());
        // The boxes recorded in earlier passes stay in the list, so each pass expects one more
        // than before.
        const size_t antes = m_boxes.messages().size();
        auto rows = caixas();
        m_form.exportar_excel2(*rows, alvo);
        ASSERT_EQ(m_boxes.messages().size(), antes + 1);
        EXPECT_THAT(m_boxes.texts().back().toStdString(), HasSubstr("não é um arquivo comum"));
    }
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(nulo).isSymLink());
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    EXPECT_TRUE(m_errors.entries().empty());
}

TEST_F(SpreadsheetExportTest, AFullDiskReportsItsReasonAndKeepsTheEarlierFile)
{
    testing_fs::SmallFileSystem disco;
    // The case is skipped where the small file system cannot be mounted.
    SKIP_UNLESS_MOUNTED(disco);
    // The earlier file goes in before the disk is filled, since afterwards there would be no room
    // for it.
    disco.put(QStringLiteral("rel.xlsx"), "earlier export");
    disco.fill();
    auto rows = caixas();
    m_form.exportar_excel2(*rows, disco.filePath(QStringLiteral("rel.xlsx")));
    ASSERT_EQ(m_boxes.messages().size(), 1u);
    EXPECT_THAT(m_boxes.texts()[0].toStdString(), HasSubstr("No space left on device"));
    EXPECT_EQ(readFile(disco.filePath(QStringLiteral("rel.xlsx"))), "earlier export");
}

TEST_F(SpreadsheetExportTest, AValueTheSheetCannotHoldFailsTheExportAndKeepsTheEarlierFile)
{
    const QString file = path(QStringLiteral("anterior.xlsx"));
    writeFile(file, "earlier export");
    // The day count of a spreadsheet starts in 1900, so 1850 has no serial. The bad record comes
    // fourth, after three good ones, so the export fails with rows already handled.
    execute(QStringLiteral("insert into caixas values ('CX-002', 1, 1, '1850-01-01')"));
    auto rows = caixas();
    m_form.exportar_excel2(*rows, file);
    ASSERT_EQ(m_boxes.messages().size(), 1u);
    EXPECT_TRUE(m_boxes.texts()[0].startsWith(erroGerar + "\r\n\r\n")) << m_boxes.texts()[0].toStdString();
    EXPECT_THAT(m_boxes.texts()[0].toStdString(), HasSubstr("1850-01-01"));
    EXPECT_EQ(readFile(file), "earlier export");
    EXPECT_EQ(m_form.XLS->sheet(0).rowSource(), nullptr);
}

// A connection that reads numbers with a scale as decimals ("ENABLE BCD"), beside a small
// integer column that is one whatever the connection.
class DeclaredTypesExportTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // Set before the table is created and read, so the fields of the query below are opened
        // with this setting.
        m_connection.setParameters({QStringLiteral("DATABASE NAME=") + path(QStringLiteral("erp.db")),
                                    QStringLiteral("ENABLE BCD=TRUE")});
        execute(QStringLiteral("create table pesos(volumes smallint, peso numeric(10,3), tara real)"));
        execute(QStringLiteral("insert into pesos values (3, 12.5, 0.25), (null, null, null)"));
    }
    TF_Print_Form5 m_form;
};

TEST_F(DeclaredTypesExportTest, DecimalAndSmallIntegerFieldsAreWrittenAsTheirDisplayText)
{
    auto rows = open(QStringLiteral("select volumes, peso, tara from pesos order by rowid"));
    const QString file = path(QStringLiteral("pesos.xlsx"));
    m_form.exportar_excel2(*rows, file);
    ASSERT_EQ(m_boxes.texts(), QStringList{concluida});
    const std::string sheet = part(file, "xl/worksheets/sheet1.xml");
    // The small integer and the decimal become text cells, the latter with its three declared
    // decimals, 12.500. The real stays a number, and its null becomes 0 in C3, whereas the null
    // texts give no cell.
    for (const char* cell : {"<c r=\"A2\" t=\"inlineStr\"><is><t>3</t></is></c>",
                             "<c r=\"B2\" t=\"inlineStr\"><is><t>12.500</t></is></c>",
                             "<c r=\"C2\"><v>0.25</v></c>", "<c r=\"C3\"><v>0</v></c>"})
        EXPECT_THAT(sheet, HasSubstr(cell));
    EXPECT_THAT(sheet, Not(HasSubstr("r=\"A3\""))) << "a null is an empty text";
    EXPECT_THAT(sheet, Not(HasSubstr("r=\"B3\"")));
}

TEST_F(SpreadsheetExportTest, AFailedSaveKeepsTheEarlierFile)
{
    const QString file = path(QStringLiteral("guardado.xlsx"));
    writeFile(file, "earlier export");
    xlsx::Workbook book;
    // A slash and a colon are not allowed in a sheet name, so the save fails without needing a bad
    // path or disk.
    book.sheet(0).setName(QStringLiteral("no/such:name"));
    // Called without the form, so the exception reaches the caller and no message box is involved.
    EXPECT_THROW(framework::saveWorkbookReplacing(book, file), std::runtime_error);
    EXPECT_EQ(readFile(file), "earlier export");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter("guardado").size(), 1);
}

// Export as typed into a spreadsheet by hand: values that read as numbers or dates become such.
class FittedExportTest : public SpreadsheetExportTest
{
protected:
    void SetUp() override
    {
        SpreadsheetExportTest::SetUp();
        // The date format belongs to the shared default session, so it is kept here and put back
        // in TearDown. Otherwise later tests would run with this one.
        m_dateFormat = db::Session::defaultSession().shortDateFormat();
        db::Session::defaultSession().setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        execute(QStringLiteral("create table itens(codigo varchar(10), emissao date, nome varchar(40))"));
    }
    void TearDown() override
    {
        db::Session::defaultSession().setShortDateFormat(m_dateFormat);
        SpreadsheetExportTest::TearDown();
    }
    QString m_dateFormat;
};

TEST_F(FittedExportTest, NumbersAndDatesAreRecognisedAndColumnsWiden)
{
    // Leading zeros are lost when the code is read as a number: '00123' becomes 123. Text that
    // does not read as a number, such as abc, stays text.
    execute(QStringLiteral("insert into itens values ('00123', '2024-03-05', '12345678901234567890'),"
                           " ('abc', null, '12345678901234567890'),"
                           " (null, '2024-03-06', '12345678901234567890123456789012345')"));
    auto rows = open(QStringLiteral("select codigo as Codigo, emissao, nome as Nome2X from itens"
                                    " order by rowid"));
    const QString file = path(QStringLiteral("manual.xlsx"));
    // The last argument limits the number of fields, and 0 exports all of them.
    m_form.exportar_excel(*rows, file, 0);

    EXPECT_EQ(m_boxes.texts(), QStringList{exportado});
    const std::string sheet = part(file, "xl/worksheets/sheet1.xml");
    EXPECT_THAT(sheet, HasSubstr("<c r=\"A2\"><v>123</v></c>"));
    EXPECT_THAT(sheet, HasSubstr("<t>abc</t>"));
    EXPECT_THAT(sheet, HasSubstr("<c r=\"B2\" s=\"1\"><v>45356</v></c>"));
    // A null date gives no cell here, whereas exportar_excel2 writes 0 for it.
    EXPECT_THAT(sheet, Not(HasSubstr("r=\"B3\"")));
    EXPECT_THAT(sheet, Not(HasSubstr("r=\"A4\"")));
    // Codigo: 6 > 8.43 is false, values of 5 chars: the default width stays.
    EXPECT_THAT(sheet, Not(HasSubstr("<col min=\"1\" max=\"1\"")));
    // emissao: the date text has 10 chars, so 20.
    EXPECT_THAT(sheet, HasSubstr("<col min=\"2\" max=\"2\" width=\"20.7"));
    // Nome2X: 6-char title, 20-char values give 30; a later 35-char value 45.
    EXPECT_THAT(sheet, HasSubstr("<col min=\"3\" max=\"3\" width=\"45.7"));
}

TEST_F(FittedExportTest, TwentyCharactersGiveThirty)
{
    execute(QStringLiteral("insert into itens values ('1', null, '12345678901234567890')"));
    auto rows = open(QStringLiteral("select nome as Nome2X, codigo from itens"));
    const QString file = path(QStringLiteral("largura.xlsx"));
    // Limits the export to the first field. Its 20 characters give a width of 20 + 10 = 30, which
    // appears in the file with a fraction added.
    m_form.exportar_excel(*rows, file, 1);
    const std::string sheet = part(file, "xl/worksheets/sheet1.xml");
    EXPECT_THAT(sheet, HasSubstr("<col min=\"1\" max=\"1\" width=\"30.7"));
    EXPECT_THAT(sheet, Not(HasSubstr("r=\"B1\""))) << "only the first NumeroTotalColunas fields";
}

TEST_F(FittedExportTest, AnExistingFileIsKeptWhenTheUserSaysNo)
{
    const QString file = path(QStringLiteral("existe.xlsx"));
    writeFile(file, "keep");
    m_boxes.answer(ui::Button::No);
    auto rows = open(QStringLiteral("select * from itens"));
    m_form.exportar_excel(*rows, file, 0);
    // The question is the only box: after No the export stops without a success message.
    EXPECT_EQ(m_boxes.texts(), QStringList{sobrescrever});
    EXPECT_EQ(readFile(file), "keep");
}

// A report of `rows` detail lines of 10 mm each.
class PdfExportTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // 80 lines of 10 mm need 800 mm, far more than the 297 mm of an A4 sheet, so the report
        // runs over several pages.
        for (int i = 0; i < 80; ++i)
            m_data.addRow({i});
        m_report.setDataSource(&m_data);
        m_report.detail()->setHeight(10);
        m_report.detail()->addDataText(QStringLiteral("n"), QStringLiteral("n"), QRectF(10, 0, 40, 8));
        // Counts the pages with a separate generator, which gives the number to compare the PDF
        // with. The export later has to go through the same data again from the start.
        report::Generator counter(m_report);
        counter.prepare();
        m_pages = counter.pageCount();
    }

    // Declared before the report, which is given its address, so the data is destroyed after the
    // report.
    report::MemoryDataSource m_data{QStringList{QStringLiteral("n")}};
    report::Report m_report;
    int m_pages = 0;
    TF_Print_Form5 m_form;
};

TEST_F(PdfExportTest, WritesEveryPageOfTheReport)
{
    // With a single page the case could not show that the later pages are written.
    ASSERT_GT(m_pages, 1);
    const QString file = path(QStringLiteral("rel.pdf"));
    m_form.exportar_pdf(m_report, file);
    EXPECT_EQ(pdfPages(file), m_pages);
    EXPECT_EQ(m_boxes.texts(), QStringList{exportado});
    // The export changes the caller's report and leaves it that way: device, file name and no
    // print dialog.
    EXPECT_EQ(m_report.device(), report::Report::Device::PdfFile);
    EXPECT_EQ(m_report.outputFileName(), file);
    EXPECT_FALSE(m_report.showPrintDialog());
}

TEST_F(PdfExportTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    const QString file = path(QStringLiteral("existe.pdf"));
    // Both answers run on one fixture, so the boxes add up: one question after No, then a second
    // question and the success message after Yes.
    for (const ui::Button answer : {ui::Button::No, ui::Button::Yes}) {
        writeFile(file, "earlier");
        m_boxes.answer(answer);
        m_form.exportar_pdf(m_report, file);
        if (answer == ui::Button::No) {
            EXPECT_EQ(m_boxes.texts(), QStringList{sobrescrever});
            EXPECT_EQ(readFile(file), "earlier");
        } else {
            EXPECT_EQ(m_boxes.texts(), (QStringList{sobrescrever, sobrescrever, exportado}));
            EXPECT_EQ(pdfPages(file), m_pages);
        }
    }
    EXPECT_EQ(m_boxes.messages()[0].icon, ui::Icon::Warning);
}

TEST_F(PdfExportTest, AnUnwritablePathFailsToTheCaller)
{
    writeFile(path(QStringLiteral("arquivo")), "x");
    // Unlike exportar_excel2, which shows the reason in a box, the PDF export lets the exception
    // out and shows nothing itself.
    EXPECT_THROW(m_form.exportar_pdf(m_report, path(QStringLiteral("arquivo/rel.pdf"))), std::runtime_error);
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

} // namespace
