#pragma once

#include "platform/xlsx/workbook.h"

#include <QDialog>
#include <functional>
#include <memory>

class QFrame;
class QKeyEvent;
class QToolButton;

namespace db {
class DataSet;
}

namespace report {
class Report;
}

namespace lang {
class Dispatcher;
class Translator;
} // namespace lang

namespace report {
class Report;
} // namespace report

namespace framework {
class PrintDialog;
class ToolBarPanel;
} // namespace framework

// Base window of every printable report: the report tool bar, the click guard around the two
// report actions, the Enter rule, printer set-up and the tool bar's texts in the module's three
// languages. Descendants add their controls to layout(), a vertical box under the tool bar, and
// override B_VisualizaClick and B_ImprimeClick (or assign one handler to both saved handlers).
class TF_Print_Form5 : public QDialog
{
    Q_OBJECT

public:
    using ClickHandler = std::function<void(QObject* sender)>;

    // dispatcher: the language the texts follow; null takes framework::LanguageSource's, and
    // with none there the texts stay Portuguese.
    explicit TF_Print_Form5(QWidget* parent = nullptr, lang::Dispatcher* dispatcher = nullptr);
    ~TF_Print_Form5() override;

    framework::ToolBarPanel* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar;
    QToolButton* B_Envia;
    QToolButton* B_Sair;
    QFrame* ToolButton1;
    framework::PrintDialog* PrintDialog1;
    lang::Translator* siLang_F_Print_Form5;

    // True exactly while a report action started from B_Visualiza or B_Imprime runs.
    bool BotaoClicado = false;
    // What a click on B_Visualiza and on B_Imprime runs inside the click guard; by default the
    // virtual handlers below.
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    // Runs the report to the screen; nothing in the base.
    virtual void B_VisualizaClick(QObject* sender);
    // Runs the report to the printer; nothing in the base.
    virtual void B_ImprimeClick(QObject* sender);
    // Runs each time the window is shown; nothing in the base.
    virtual void FormShow(QObject* sender);
    // Sees every key before the focused control; the base applies the Enter rule. Accepting the
    // key swallows it.
    virtual void FormKeyPress(QObject* sender, QKeyEvent* key);
    virtual void B_SairClick(QObject* sender);
    // Printer set-up: the printer and settings chosen become the current printer. Bound to no
    // button of the base.
    void B_ConfiguraClick(QObject* sender);
    // Shows Report in a new preview window, modal, and releases the window afterwards, also
    // when the preview fails (the failure then goes on to the caller).
    void Preview(QObject* sender, report::Report* Report);

protected:
    // The click guard: commits the focused control (its failure ends the click), refuses a
    // second action while one runs with a silent abort, and runs handler with sender.
    void ExecutaEventoFilho(ClickHandler handler, QObject* sender);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate(QObject* sender);
    void fillTranslations();

public:
    // The workbook of the spreadsheet export; it keeps its sheets from one export to the next.
    std::unique_ptr<xlsx::Workbook> XLS = std::make_unique<xlsx::Workbook>();

    // Opens the export dialog for these rows and this report; returns when it is closed.
    void exportar_relatorio(db::DataSet* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);
    // Writes the rows to caminho as the "Relatório" sheet of XLS, overwriting the file, then
    // offers to open it. Tells the user of success and failure itself and throws nothing.
    void exportar_excel2(db::DataSet& Q_Registro, const QString& caminho);
    // Prints the report as the PDF file caminho, asking first before replacing a file. Failures
    // go to the caller.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    // Writes the first NumeroTotalColunas fields (0: all) of the rows to caminho as typed in by
    // hand: values that read as numbers or dates become such, columns widen to fit. Asks first
    // before replacing a file; failures go to the caller.
    void exportar_excel(db::DataSet& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // Opens a spreadsheet for viewing: the desktop's application for it, else the office suite,
    // else a warning.
    void AbrirPlanilha(const QString& arquivo);
    // Opens the file in the desktop's application for its type; throws when none starts.
    void AbrirPlanilhaExcel(const QString& arquivo);
    // Opens the file in the office suite; throws when it cannot be started.
    void AbrirPlanilhaOpenOffice(const QString& arquivo);
};
