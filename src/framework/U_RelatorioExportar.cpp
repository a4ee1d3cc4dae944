/*
 * Asks for a format and a path, then exports records to Excel or a report to PDF through the
 * TF_Print_Form5 object it owns. The dialog reuses the base form's window and buttons, hiding
 * those it has no use for. Before saving, the code that opens it has to set Q_Registro for Excel
 * or ppRelatorio for PDF; each is checked only when its format is chosen.
 */
#include "framework/U_RelatorioExportar.h"

#include "framework/C_Print_Form5.h"
#include "platform/ui/guard.h"
#include "platform/ui/messageboxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent)
    : TF_Consult_Form5(parent)
    , Label1(new QLabel(QStringLiteral("Formato"), this))
    , cxComboFormaExportar(new QComboBox(this))
    , Label11(new QLabel(QStringLiteral("Caminho"), this))
    , caminho(new QLineEdit(this))
    , b_arquivo(new QToolButton(this))
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);

    // These buttons and the layout used below belong to the base form, whose constructor has
    // already run.
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    b_grafico->setVisible(false);

    Label1->setObjectName(QStringLiteral("Label1"));
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The order matters: B_LocalizaClick takes index 0 as Excel and anything else as PDF.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label11->setObjectName(QStringLiteral("Label11"));
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setFixedWidth(331);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Label1->setBuddy(cxComboFormaExportar);
    Label11->setBuddy(caminho);

    auto* fields = new QGridLayout;
    fields->setContentsMargins(12, 12, 12, 12);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(cxComboFormaExportar, 0, 1, Qt::AlignLeft);
    fields->addWidget(Label11, 1, 0);
    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(2);
    pathRow->addWidget(caminho);
    pathRow->addWidget(b_arquivo);
    pathRow->addStretch();
    fields->addLayout(pathRow, 1, 1);
    // The cast is unchecked, so the base form's layout must remain a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(fields);
    QWidget::setTabOrder(cxComboFormaExportar, caminho);

    SaveDialog1.parent = this;
    SaveDialog1.defaultSuffix = QStringLiteral("xlsx");

    ui::connectGuarded(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(b_arquivo); });

    FormCreate(this);
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    FormDestroy(this);
}

// Called from the constructor and undone in the destructor, so the exporter exists as long as the
// dialog and B_LocalizaClick can use it without a null test.
void TF_RelatorioExportar::FormCreate(QObject*)
{
    F_Print_Form5 = std::make_unique<TF_Print_Form5>();
}

void TF_RelatorioExportar::FormDestroy(QObject*)
{
    F_Print_Form5.reset();
}

// Each showing starts at Excel again, while the path keeps its last text.
void TF_RelatorioExportar::FormShow(QObject*)
{
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::showEvent(QShowEvent* event)
{
    TF_Consult_Form5::showEvent(event);
    // Show events from the window system, such as a restore after minimising, must not reset the
    // chosen format.
    if (!event->spontaneous())
        ui::runGuarded(this, [this] { FormShow(this); });
}

void TF_RelatorioExportar::b_arquivoClick(QObject*)
{
    // An empty name leaves the path already in the box unchanged.
    const QString chosen = ui::saveFileName(SaveDialog1);
    if (!chosen.isEmpty())
        caminho->setText(chosen);
}

// The base form's handling runs first. With no path the user gets a message and the focus moves to
// the path box, and nothing is exported.
void TF_RelatorioExportar::B_LocalizaClick(QObject* sender)
{
    TF_Consult_Form5::B_LocalizaClick(sender);
    if (caminho->text().isEmpty()) {
        ui::messageBox(QStringLiteral("Não foi informado o caminho para salvar o arquivo. "
                                      "Por favor, verifique!"),
                       ui::Icon::Information);
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentIndex() == 0) {
        // A missing source is a mistake of the calling code, not of the user, so it throws instead
        // of showing a message; the pointer is dereferenced right after.
        if (!Q_Registro)
            throw std::logic_error("O diálogo de exportação não recebeu os registros a exportar");
        F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
    } else {
        if (!ppRelatorio)
            throw std::logic_error("O diálogo de exportação não recebeu o relatório a exportar");
        F_Print_Form5->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    }
}
