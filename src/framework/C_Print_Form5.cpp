/*
 * Provides the base window for reports, with view, print and export functions and texts in three
 * languages. A click on view or print goes through ExecutaEventoFilho, which commits the focused
 * control, refuses a click made while another is still running, and calls the handler stored at
 * that moment. The constructor stores default handlers, loads the translations and links them to a
 * language dispatcher before FormCreate connects the buttons. The export methods take the data set
 * or report from the caller; two of them write spreadsheets, one a PDF, and exportar_relatorio
 * opens a dialog for the export.
 */
#include "framework/C_Print_Form5.h"

#include "framework/U_RelatorioExportar.h"
#include "framework/enterrule.h"
#include "framework/exportfittedrows.h"
#include "framework/exportofficesuite.h"
#include "framework/exportrows.h"
#include "framework/exportsave.h"
#include "framework/focusstep.h"
#include "framework/formstyle.h"
#include "framework/keypreview.h"
#include "framework/languagesource.h"
#include "framework/printdialog.h"
#include "framework/toolbarpanel.h"
#include "framework/U_Preview.h"
#include "platform/db/dataset.h"
#include "platform/lang/dispatcher.h"
#include "platform/lang/translator.h"
#include "platform/report/generator.h"
#include "platform/report/report.h"
#include "platform/report/reportprinter.h"
#include "platform/ui/abort.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogtexts.h"
#include "platform/ui/fileviewer.h"
#include "platform/ui/guard.h"
#include "platform/ui/messageboxes.h"
#include "platform/xlsx/workbook.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Sizes the text array of a row and is also passed to the translator, so both change together. A
// row given fewer texts would hold null pointers in the remaining places.
constexpr int kLanguages = 3;

// In kTextRows object names the window or control and property the text to set on it. In
// kDialogRows object is the message's key and property stays null. The texts are ordered
// Portuguese, Spanish, English in the first table; the second has English in the first place too.
struct TextRow
{
    const char* object;
    const char* property;
    const char* texts[kLanguages];
};

// B_Exportar has no row: it keeps "E&xportar" in every language.
constexpr TextRow kTextRows[] = {
    {"TF_Print_Form5", "windowTitle", {"Relatorio", "Reporte", "Report"}},
    {"B_Visualiza", "text", {"&Visualiza", "&Ver", "&View"}},
    {"B_Imprime", "text", {"&Imprime", "&Imprime", "&Print"}},
    {"B_Envia", "text", {"&Envia", "&Envia", "&Send"}},
    {"B_Sair", "text", {"&Sair", "&Salir", "E&xit"}},
    {"B_Visualiza",
     "toolTip",
     {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
    {"B_Imprime", "toolTip", {"Imprimir o relatório", "Imprimir el informe", "Print the report"}},
    {"B_Envia", "toolTip", {"Enviar E-mail", "Enviar correo", "Send E-mail"}},
    {"B_Sair", "toolTip", {"Fechar a janela", "Cierre la ventana", "Close the window"}},
};

// The standard message boxes' titles and buttons; ui::DialogTexts shows the same texts.
constexpr TextRow kDialogRows[] = {
    {"Warning", nullptr, {"Warning", "Advertencia", "Warning"}},
    {"Error", nullptr, {"Error", "Error", "Error"}},
    {"Information", nullptr, {"Information", "Información", "Information"}},
    {"Confirm", nullptr, {"Confirm", "Confirmar", "Confirm"}},
    {"Yes", nullptr, {"&Yes", "&Sí", "&Yes"}},
    {"No", nullptr, {"&No", "&No", "&No"}},
    {"OK", nullptr, {"OK", "OK", "OK"}},
    {"Cancel", nullptr, {"Cancel", "Cancelar", "Cancel"}},
    {"Abort", nullptr, {"&Abort", "&Abortar", "&Abort"}},
    {"Retry", nullptr, {"&Retry", "&Reintente", "&Retry"}},
    {"Ignore", nullptr, {"&Ignore", "&Pasar por alto", "&Ignore"}},
    {"All", nullptr, {"&All", "&Todo", "&All"}},
    {"No To All", nullptr, {"N&o to All", "N&o a todo", "N&o to All"}},
    {"Yes To All", nullptr, {"Yes to &All", "Sí &a todo", "Yes to &All"}},
    {"Help", nullptr, {"&Help", "&Ayudar", "&Help"}},
};

// Keeps the order of the row, since the position in the list is what selects the language.
QStringList textsOf(const TextRow& row)
{
    QStringList texts;
    for (const char* text : row.texts)
        texts << QString::fromUtf8(text);
    return texts;
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent, lang::Dispatcher* dispatcher)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , Panel_ToolBar(new framework::ToolBarPanel(this))
    , Panel_TopToolBar(Panel_ToolBar->topStrip())
    , ToolBar1(Panel_ToolBar->toolBar())
    , Bevel_Panel(Panel_ToolBar->bevel())
    , B_Visualiza(Panel_ToolBar->addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                           QStringLiteral("Exibir o relatório em vídeo")))
    , B_Imprime(Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório")))
    , B_Exportar(Panel_ToolBar->addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                          QStringLiteral("Exportar")))
    , B_Envia(Panel_ToolBar->addButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                                       QStringLiteral("Enviar E-mail")))
    , B_Sair(Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a janela")))
    , ToolButton1(Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8))
    , PrintDialog1(new framework::PrintDialog(QStringLiteral("PrintDialog1"), this))
    , siLang_F_Print_Form5(new lang::Translator(this, kLanguages))
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    framework::applyFormStyle(this);
    setFixedSize(481, 199);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Controls that do not grow stay right under the tool bar; a grid that grows fills the rest.
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(Panel_ToolBar);

    // Both buttons start hidden and have no click handler connected here; a window that offers
    // them has to show and connect them.
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);
    PrintDialog1->setPageRange(true);
    new framework::KeyPreview(this, [this](QWidget* focused, QKeyEvent* key) { FormKeyPress(focused, key); });

    // Defaults for a window that assigns no handler of its own. They are in place before
    // FormCreate makes the buttons live.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    // The texts are loaded before the link below, so they are already there when the dispatcher
    // announces a language.
    fillTranslations();
    // A dispatcher passed by the caller takes precedence over the shared one. If neither exists,
    // the window keeps the Portuguese texts given to its buttons above.
    if (!dispatcher)
        dispatcher = framework::LanguageSource::dispatcher();
    if (dispatcher) {
        siLang_F_Print_Form5->link(*dispatcher);
        // The standard message boxes then change language together with this window.
        ui::DialogTexts::follow(*dispatcher);
    }

    FormCreate(this);
}

TF_Print_Form5::~TF_Print_Form5() = default;

// Window texts are registered by object and property, dialog texts as messages found by their key
// alone.
void TF_Print_Form5::fillTranslations()
{
    for (const TextRow& row : kTextRows)
        siLang_F_Print_Form5->addText(QString::fromLatin1(row.object), row.property, textsOf(row));
    for (const TextRow& row : kDialogRows)
        siLang_F_Print_Form5->addMessage(QString::fromLatin1(row.object), textsOf(row));
}

void TF_Print_Form5::FormCreate(QObject*)
{
    // Lets the windows already on the screen repaint before this one builds.
    QCoreApplication::processEvents();
    // Reading the saved handler at click time lets a descendant assign its own in its
    // constructor, which runs after this one.
    ui::connectGuarded(B_Visualiza, &QToolButton::clicked, this,
                       [this] { ExecutaEventoFilho(EventoVisualizaFilho, B_Visualiza); });
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this,
                       [this] { ExecutaEventoFilho(EventoImprimeFilho, B_Imprime); });
    // The flag has to be false before the first click, or ExecutaEventoFilho would refuse it.
    BotaoClicado = false;
}

// Taking the handler by value keeps the running copy alive even if the stored one is replaced
// during the call.
void TF_Print_Form5::ExecutaEventoFilho(ClickHandler handler, QObject* sender)
{
    // Comes before the flag is touched: if the control's exit handling fails, the click ends here
    // and the buttons stay usable.
    framework::leaveFocusedControl(this);
    // A handler may open a window or dialog that processes events, so a second click can arrive
    // before the first returns. That click is aborted here without changing the flag, which still
    // belongs to the first one.
    if (BotaoClicado)
        throw ui::Abort();
    BotaoClicado = true;
    try {
        // An empty handler makes the click do nothing.
        if (handler)
            handler(sender);
    } catch (...) {
        // The flag is cleared on the failing path as well; left set, it would make both buttons
        // refuse further clicks. The exception then continues to the caller.
        BotaoClicado = false;
        throw;
    }
    BotaoClicado = false;
}

// The default does nothing, so a window that supplies no handler simply ignores the button.
void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

// Called by showEvent once the window has been placed; empty here.
void TF_Print_Form5::FormShow(QObject*) {}

void TF_Print_Form5::FormKeyPress(QObject* sender, QKeyEvent* key)
{
    // The Enter rule decides for the focused control. When it applies, the key is swallowed and
    // the focus moves on; other keys continue to the control.
    if (framework::EnterRule::apply(qobject_cast<QWidget*>(sender), *key)) {
        key->accept();
        focusNextChild();
    }
}

void TF_Print_Form5::B_SairClick(QObject*)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject*)
{
    PrintDialog1->execute();
}

void TF_Print_Form5::Preview(QObject*, report::Report* Report)
{
    TF_Preview::Run(nullptr, Report);
}

void TF_Print_Form5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Leaving early keeps the place the user moved the window to and does not run
    // FormShow again.
    if (event->spontaneous())
        return;
    // On the screen's centre, not over the module's hidden owner window.
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    // FormShow may throw, and an exception must not travel through Qt's event delivery, so it runs
    // under the guard.
    ui::runGuarded(this, [this] { FormShow(this); });
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event)
{
    // A report window closes through B_Sair only, not by Esc as a dialog would.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepted and dropped before QDialog can turn it into a reject. Esc together with a
        // modifier still reaches the base.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

// Shared by both failure branches of exportar_excel2.
QString exportErrorText()
{
    return QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                          "Office ou OpenOffice.");
}

// False when the file exists and the user does not want it replaced.
bool confirmaSobrescrever(const QString& caminho)
{
    if (!QFileInfo::exists(caminho))
        return true;
    // Anything but an explicit Yes counts as a refusal, so the existing file is kept.
    return ui::messageBox(QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o "
                                         "arquivo existente?"),
                          ui::Icon::Warning, ui::Button::Yes | ui::Button::No)
           == ui::Button::Yes;
}

} // namespace

void TF_Print_Form5::exportar_relatorio(db::DataSet* Q_Registro, report::Report* ppRelatorio,
                                        int NumeroTotalColunas)
{
    // The export dialog exists for this one call. Its fields have to be set before exec, which
    // returns once the user has closed it, so the data set and the report must stay valid until
    // then.
    auto F_RelatorioExportar = std::make_unique<TF_RelatorioExportar>();
    F_RelatorioExportar->Q_Registro = Q_Registro;
    F_RelatorioExportar->ppRelatorio = ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->exec();
}

// Works on XLS, the workbook the window keeps, and reports failures itself instead of passing them
// to the caller. It does not ask about an existing file, unlike exportar_pdf and exportar_excel.
void TF_Print_Form5::exportar_excel2(db::DataSet& Q_Registro, const QString& caminho)
{
    try {
        {
            // The inner block ends before the question is asked, so the busy cursor is gone and
            // the rows are released by the time the user answers.
            ui::BusyCursor busy;
            XLS->sheet(0).clear();
            XLS->setFileName(caminho);
            XLS->addSheet();
            XLS->sheet(0).setName(QStringLiteral("Relatório"));
            framework::exportRows(Q_Registro, XLS->sheet(0));
            // The rows are read from Q_Registro during the save; afterwards the workbook, which
            // lives as long as the dialog, must not hold on to the query.
            const auto release = qScopeGuard([this] { XLS->sheet(0).clear(); });
            // Saving has to happen inside this block: the guard above empties the sheet as soon as
            // the block is left, by success or by exception.
            framework::saveWorkbookReplacing(*XLS, caminho);
        }
        ui::Message question;
        question.text = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");
        question.icon = ui::Icon::Confirmation;
        question.buttons = ui::Button::Yes | ui::Button::No;
        question.title = QStringLiteral(".:: Processo Concluído ::.");
        question.parent = this;
        // The file name is kept by the workbook and survives the clearing of the sheet, so it can
        // still be used to open the result.
        if (ui::messageBox(question) == ui::Button::Yes)
            AbrirPlanilha(XLS->fileName());
    } catch (const std::exception& error) {
        // The reason follows the usual text, so a full disk or a read-only folder can be told
        // from a missing office program.
        ui::messageBox(QStringLiteral("%1\r\n\r\n%2").arg(exportErrorText(), QString::fromUtf8(error.what())),
                       ui::Icon::Information);
    } catch (...) {
        // An exception of another type carries no readable reason, so the general text stands
        // alone.
        ui::messageBox(exportErrorText(), ui::Icon::Information);
    }
}

// Sends the report to a file through the same generator and printer classes that printing uses. A
// refused overwrite returns silently, and a failure propagates without the success message.
void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    if (!confirmaSobrescrever(caminho))
        return;
    // These settings are made on the caller's report and stay there after the export, so a later
    // print has to choose its own device. The print dialog is turned off because the target file
    // is already known.
    ppRelatorio.setDevice(report::Report::Device::PdfFile);
    ppRelatorio.setOutputFileName(caminho);
    ppRelatorio.setShowPrintDialog(false);
    {
        // The block limits the busy cursor to the generation; it is restored before the message
        // appears.
        ui::BusyCursor busy;
        report::Generator generator(ppRelatorio);
        report::ReportPrinter(generator, this).print();
    }
    ui::messageBox(QStringLiteral("Relatório exportado com sucesso"), ui::Icon::Information);
}

// Uses a workbook of its own that ends with the call, so nothing keeps hold of the data set
// afterwards. Failures propagate to the caller.
void TF_Print_Form5::exportar_excel(db::DataSet& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (!confirmaSobrescrever(caminho))
        return;
    // A workbook of one sheet, as a newly started spreadsheet application would give.
    xlsx::Workbook workbook;
    // Zero stands for every field of the data set. With 12 fields, 0 exports 12 columns and 5
    // exports 5.
    const int columns = NumeroTotalColunas == 0 ? Q_Registro.fieldCount() : NumeroTotalColunas;
    {
        // Filling and saving share one block because the workbook must be complete before it
        // replaces the file; the cursor is restored before the message.
        ui::BusyCursor busy;
        framework::exportFittedRows(Q_Registro, workbook.sheet(0), columns);
        framework::saveWorkbookReplacing(workbook, caminho);
    }
    ui::messageBox(QStringLiteral("Relatório exportado com sucesso"), ui::Icon::Information);
}

// Tries the ways in order and returns at the first that does not throw. The helpers therefore have
// to signal failure by an exception; a plain return counts as opened.
void TF_Print_Form5::AbrirPlanilha(const QString& arquivo)
{
    // Each way that fails is simply passed over for the next one; the warning tells the user.
    try {
        AbrirPlanilhaExcel(arquivo);
        return;
    } catch (...) {}
    try {
        AbrirPlanilhaOpenOffice(arquivo);
        return;
    } catch (...) {}
    ui::messageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                  "Verifique se algum destes softwares estão instalado!"),
                   ui::Icon::Warning, ui::Button::Ok, QStringLiteral(".:: Advertência ::."));
}

void TF_Print_Form5::AbrirPlanilhaExcel(const QString& arquivo)
{
    // Opens the file in whatever viewer answers for it and turns a false result into an exception,
    // which sends AbrirPlanilha on to the office suite.
    if (!ui::openInViewer(arquivo))
        throw std::runtime_error(
            QStringLiteral("Nenhum aplicativo abriu o arquivo %1").arg(arquivo).toStdString());
}

void TF_Print_Form5::AbrirPlanilhaOpenOffice(const QString& arquivo)
{
    // Starts the office suite itself instead of asking for a viewer. A throw here leads
    // AbrirPlanilha to its final warning.
    if (!framework::ExportOfficeSuite::open(arquivo))
        throw std::runtime_error(QStringLiteral("Não foi possível iniciar %1")
                                     .arg(framework::ExportOfficeSuite::program())
                                     .toStdString());
}
