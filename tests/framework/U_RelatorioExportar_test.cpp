/*
 * Drives the report export dialog through its own widgets: a path is typed, a format picked and
 * the save button clicked. The checks then read the written files, the recorded message boxes and
 * the recorded errors. The fixture gives the dialog an open query and a report with its own
 * in-memory data, so a test can tell which of them an export was fed from. The last test reaches
 * the dialog through TF_Print_Form5 instead and has to work from a timer, because that call blocks
 * while the dialog is open.
 */
#include "exportfixture.h"
#include "formtesting.h"
#include "framework/C_Print_Form5.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/report/band.h"
#include "platform/report/memorydatasource.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

namespace {

using framework::testing::showActive;
using ::testing::HasSubstr;

class ExportDialogTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        // Has to run first: it sets up the connection "Data_Base", which execute and open look up
        // by name.
        ExportFixture::SetUp();
        execute(QStringLiteral("create table t(nome varchar(10))"));
        execute(QStringLiteral("insert into t values ('um'), ('dois')"));
        m_rows = open(QStringLiteral("select nome from t"));
        // The report gets only "um", while the query also returns "dois". A workbook that contains
        // "dois" was therefore filled from the query.
        m_data.addRow({QStringLiteral("um")});
        m_report.setDataSource(&m_data);
        // The 8 high text fits into the 10 high band, and a single data row keeps the report to
        // one page, the count the PDF test expects.
        m_report.detail()->setHeight(10);
        m_report.detail()->addDataText(QStringLiteral("n"), QStringLiteral("n"), QRectF(10, 0, 40, 8));
        m_dialog.Q_Registro = m_rows.get();
        m_dialog.ppRelatorio = &m_report;
    }

    // Saves through the dialog with the path box holding text and format index `format`.
    void save(const QString& text, int format)
    {
        m_dialog.caminho->setText(text);
        // Index 0 is Excel and index 1 is PDF.
        m_dialog.cxComboFormaExportar->setCurrentIndex(format);
        m_dialog.B_Localiza->click();
    }

    // Members are destroyed in reverse order, so the dialog goes before the report, the report's
    // data and the query, to which it holds plain pointers. Keep m_dialog last.
    std::unique_ptr<db::Query> m_rows;
    report::MemoryDataSource m_data{QStringList{QStringLiteral("n")}};
    report::Report m_report;
    TF_RelatorioExportar m_dialog;
};

TEST_F(ExportDialogTest, ComponentsAndExcelSelectedOnShow)
{
    // PDF is chosen before the dialog is shown, so finding "Excel" below proves that showing it
    // resets the choice.
    m_dialog.cxComboFormaExportar->setCurrentIndex(1);
    ASSERT_TRUE(showActive(m_dialog));
    EXPECT_EQ(m_dialog.objectName(), "F_RelatorioExportar");
    EXPECT_EQ(m_dialog.windowTitle(), "Exportar");
    EXPECT_EQ(m_dialog.B_Localiza->text(), "&Salvar");
    EXPECT_EQ(m_dialog.B_Localiza->toolTip(), "Salvar");
    EXPECT_EQ(m_dialog.B_Sair->toolTip(), "Fechar a janela");
    for (QToolButton* hidden : {m_dialog.b_detalhe, m_dialog.b_imprime, m_dialog.b_grafico})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(m_dialog.Label1->text(), "Formato");
    EXPECT_EQ(m_dialog.Label11->text(), "Caminho");
    EXPECT_EQ(m_dialog.caminho->width(), 331);
    EXPECT_EQ(m_dialog.cxComboFormaExportar->count(), 2);
    EXPECT_EQ(m_dialog.cxComboFormaExportar->itemText(1), "PDF");
    EXPECT_EQ(m_dialog.cxComboFormaExportar->currentText(), "Excel");
    for (const char* name : {"cxComboFormaExportar", "caminho", "b_arquivo", "Label1", "Label11"})
        EXPECT_NE(m_dialog.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_NE(m_dialog.F_Print_Form5, nullptr);
    EXPECT_FALSE(m_dialog.F_Print_Form5->isVisible());
}

TEST_F(ExportDialogTest, AnEmptyPathAsksForOneAndWritesNothing)
{
    ASSERT_TRUE(showActive(m_dialog));
    save(QString(), 0);
    EXPECT_EQ(m_boxes.texts(),
              QStringList{"Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"});
    EXPECT_EQ(m_boxes.messages()[0].icon, ui::Icon::Information);
    // A focus widget exists only while a window of the application is active, which is why the
    // dialog is shown with showActive first.
    EXPECT_EQ(QApplication::focusWidget(), m_dialog.caminho);
    // The folder also holds the test database, so "erp.db" alone means that no export was written.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"erp.db"});
}

TEST_F(ExportDialogTest, TheChooserFillsThePathAndACancelKeepsIt)
{
    m_dialog.caminho->setText(QStringLiteral("anterior"));
    m_fileDialogs.answer(path(QStringLiteral("escolhido.xlsx")));
    m_dialog.b_arquivo->click();
    EXPECT_EQ(m_dialog.caminho->text(), path(QStringLiteral("escolhido.xlsx")));
    m_dialog.b_arquivo->click(); // unscripted: cancelled
    EXPECT_EQ(m_dialog.caminho->text(), path(QStringLiteral("escolhido.xlsx")));
    // The cancelled request is recorded as well, hence two requests for one scripted answer.
    ASSERT_EQ(m_fileDialogs.requests().size(), 2u);
    EXPECT_EQ(m_fileDialogs.requests()[0].defaultSuffix, "xlsx");
    EXPECT_TRUE(m_fileDialogs.requests()[0].filter.isEmpty());
    // Choosing a name only fills the box; no file appears until the save button is clicked.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"erp.db"});
}

TEST_F(ExportDialogTest, PdfAlwaysAppendsItsExtension)
{
    struct Case
    {
        const char* typed;
        const char* written;
    };
    // The extension is added even if another one is there: "rel.xlsx" becomes "rel.xlsx.pdf", not
    // "rel.pdf".
    for (const Case& c : {Case{"rel", "rel.pdf"}, Case{"rel.xlsx", "rel.xlsx.pdf"}}) {
        save(path(c.typed), 1);
        EXPECT_EQ(pdfPages(path(c.written)), 1) << c.written;
        // Nothing may be left under the name exactly as typed.
        EXPECT_FALSE(QFileInfo::exists(path(c.typed))) << c.typed;
    }
    EXPECT_EQ(m_boxes.texts().size(), 2);
}

TEST_F(ExportDialogTest, ExcelExportsTheRowsAndTheDialogStaysOpen)
{
    ASSERT_TRUE(showActive(m_dialog));
    save(path(QStringLiteral("linhas.xlsx")), 0);
    // The second save meets the file of the first one, so this also covers writing over an
    // existing workbook.
    save(path(QStringLiteral("linhas.xlsx")), 0);
    EXPECT_TRUE(m_dialog.isVisible());
    const std::string book = part(path(QStringLiteral("linhas.xlsx")), "xl/workbook.xml");
    EXPECT_THAT(book, HasSubstr("<sheet name=\"Sheet3\""));
    EXPECT_THAT(part(path(QStringLiteral("linhas.xlsx")), "xl/worksheets/sheet1.xml"),
                HasSubstr("<t>dois</t>"));
}

TEST_F(ExportDialogTest, APdfFailureReachesTheExceptionHook)
{
    // An ordinary file takes the name that the path below uses as a folder, so "arquivo/rel.pdf"
    // cannot be created.
    QFile blocker(path(QStringLiteral("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    save(path(QStringLiteral("arquivo/rel")), 1);
    EXPECT_EQ(m_errors.texts().size(), 1);
    // value(0) yields an empty text when no error was recorded, so the check fails instead of
    // reading past the end of the list.
    EXPECT_THAT(m_errors.texts().value(0).toStdString(), HasSubstr("arquivo/rel.pdf"));
}

TEST_F(ExportDialogTest, ExportarRelatorioShowsTheDialogModallyForTheCaller)
{
    TF_Print_Form5 form;
    const QString file = path(QStringLiteral("modal.xlsx"));
    bool shown = false;
    // The dialog's construction lets pending events run, so wait for its modal loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TF_RelatorioExportar*>(QApplication::activeModalWidget());
        // Until the dialog is the active modal window the cast gives null and the next tick tries
        // again. The flag keeps the script from running twice if a click below lets the timer fire
        // again.
        if (!dialog || shown)
            return;
        shown = true;
        EXPECT_EQ(dialog->Q_Registro, m_rows.get());
        EXPECT_EQ(dialog->ppRelatorio, &m_report);
        EXPECT_EQ(dialog->NumeroTotalColunas, 7);
        dialog->caminho->setText(file);
        dialog->B_Localiza->click();
        // Closing the dialog ends its modal loop, and only then does exportar_relatorio return.
        dialog->B_Sair->click();
    });
    poll.start(10);
    // If the script never closes the dialog, the modal loop would hang the whole test run. After
    // ten seconds this reports a failure and closes whatever modal dialog is still open.
    QTimer::singleShot(10000, [] {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "dialog left open";
            open->reject();
        }
    });
    form.exportar_relatorio(m_rows.get(), &m_report, 7);
    EXPECT_TRUE(shown);
    EXPECT_THAT(part(file, "xl/worksheets/sheet1.xml"), HasSubstr("<t>um</t>"));
}

} // namespace
