#pragma once

#include "framework/C_Consult_Form5.h"
#include "platform/ui/filedialogs.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QShowEvent;
class QToolButton;
class TF_Print_Form5;

namespace db {
class DataSet;
}

namespace report {
class Report;
}

// The export dialog: the user picks Excel or PDF and a file, and saves as often as wanted; the
// exports run on a hidden print form whose workbook lives as long as the dialog.
class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* Label1;
    QComboBox* cxComboFormaExportar;
    QLabel* Label11;
    QLineEdit* caminho;
    QToolButton* b_arquivo;
    // What the file chooser asks; its parent is the dialog.
    ui::SaveFileRequest SaveDialog1;

    // Set by the caller before showing; not owned.
    db::DataSet* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    std::unique_ptr<TF_Print_Form5> F_Print_Form5;

    // Runs the chosen export to the path typed or chosen.
    void B_LocalizaClick(QObject* sender) override;
    // Puts the file the user chooses into the path box; a cancel leaves it as it was.
    void b_arquivoClick(QObject* sender);
    // Selects "Excel" each time the dialog shows.
    void FormShow(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(QObject* sender);
    void FormDestroy(QObject* sender);
};
