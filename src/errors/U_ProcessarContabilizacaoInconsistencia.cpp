/*
 * Lists accounting inconsistencies in a grid and prints the same list. One query,
 * Q_Inconsistencia, feeds the grid through m_modelo and the report through m_fonte. The
 * constructor wires these together, opens the list and then computes the header texts that
 * RelatorioBeforePrint later hands to the report. ReabreLista reruns the query inside the model's
 * reload and then refreshes the total, which sits in a strip below the grid and is moved by hand
 * to follow the first column.
 */
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include "data/StatementCatalogue.h"
#include "data/U_Datamodule_Library.h"
#include "data/U_Rotinas_Library.h"
#include "errors/ModeloInconsistencia.h"
#include "errors/RelatorioInconsistencia.h"
#include "framework/printdialog.h"
#include "framework/toolbarpanel.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/report/displayformat.h"
#include "platform/report/generator.h"
#include "platform/report/label.h"
#include "platform/report/reportprinter.h"
#include "platform/ui/clock.h"
#include "platform/ui/guard.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Five widths for the six columns of Colunas, in the same order. The sixth, the description, has
// none because the last section stretches over the remaining room.
const int kLarguras[] = {76, 74, 69, 126, 146};

// Pairs a heading with the query field it shows. Reordering these entries shifts them against
// kLarguras.
std::vector<TModeloInconsistencia::Coluna> Colunas()
{
    return {
        {QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA")},
        {QStringLiteral("Data"), QStringLiteral("DATA")},
        {QStringLiteral("Chave"), QStringLiteral("CHAVE")},
        {QStringLiteral("Espécie"), QStringLiteral("ESPECIE")},
        {QStringLiteral("Documento"), QStringLiteral("DOCUMENTO")},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
    };
}

QString DataCurta(const QDateTime& momento)
{
    return momento.toString(db::Session::defaultSession().shortDateFormat());
}

} // namespace

// m_modelo and m_fonte both take a reference to *Q_Inconsistencia, so the query has to stay
// declared ahead of them in the class: members are built in declaration order.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
    , ToolButton1(Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8))
    , B_Imprime(Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório")))
    , Q_Inconsistencia(new db::Query(this))
    , Grade(new QTableView(this))
    , Label_Total(nullptr)
    , Relatorio(new TRelatorioInconsistencia(this))
    , m_modelo(new TModeloInconsistencia(*Q_Inconsistencia, Colunas(), this))
    , m_fonte(*Q_Inconsistencia)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    // Adds the maximise button that the base dialog leaves out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(885, 560);

    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QString::fromLatin1(DataBaseName));
    // The catalogue is asked for the text in the query's own dialect, and the text is split
    // because setSql takes a list of lines.
    Q_Inconsistencia->setSql(
        StatementCatalogue()
            .text(Q_Inconsistencia->dialect(),
                  QStringLiteral("ProcessarContabilizacaoInconsistencia.Q_Inconsistencia"))
            .split(QLatin1Char('\n')));

    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(m_modelo);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the grid instead of walking from cell to cell.
    Grade->setTabKeyNavigation(false);
    Grade->horizontalHeader()->setStretchLastSection(true);
    Grade->verticalHeader()->setDefaultSectionSize(Grade->fontMetrics().height() + 4);
    for (int coluna = 0; coluna < int(std::size(kLarguras)); ++coluna)
        Grade->setColumnWidth(coluna, kLarguras[coluna]);

    auto* rodape = new QWidget(this);
    rodape->setObjectName(QStringLiteral("Grade_Rodape"));
    rodape->setFixedHeight(Grade->fontMetrics().height() + 6);
    // Placed in no layout: PosicionaTotal sets its geometry within the strip.
    Label_Total = new QLabel(rodape);
    Label_Total->setObjectName(QStringLiteral("Label_Total"));
    Label_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The first column moves when a section is resized, when the grid scrolls sideways and when
    // the grid itself changes; the last case comes through the event filter.
    connect(Grade->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PosicionaTotal(); });
    connect(Grade->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PosicionaTotal(); });
    Grade->installEventFilter(this);

    // The cast relies on TF_Global_Form5 installing a QVBoxLayout. Its top alignment is cleared so
    // that the grid can take the spare height; the strip keeps its fixed one.
    auto* corpo = static_cast<QVBoxLayout*>(layout());
    corpo->setAlignment(Qt::Alignment());
    corpo->addWidget(Grade, 1);
    corpo->addWidget(rodape);

    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });

    Relatorio->setDataSource(&m_fonte);
    Relatorio->setClock([] { return ui::now(); });
    Relatorio->setBeforePrint([this] { RelatorioBeforePrint(Relatorio); });
    Relatorio->setJobName(windowTitle());

    // Has to come after Label_Total is created, since refreshing the total writes to it.
    ReabreLista();
    FormCreate(this);
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

// Not an override: the base has its own private, non-virtual FormCreate, and each constructor runs
// the one of its class.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject*)
{
    sEmpresaContabil = GetNomeEmpresa(GetEmpresaAtual().toDouble());
    sPeriodoContabil = DataCurta(GetDataServidor()) + QStringLiteral(" a ") + DataCurta(GetDataServidor());
}

// Closing and opening happen inside the model's callback, so the model is in charge while its rows
// are replaced. The total comes afterwards because it counts the model's rows.
void TF_ProcessarContabilizacaoInconsistencia::ReabreLista()
{
    m_modelo->Recarrega([this] {
        Q_Inconsistencia->close();
        Q_Inconsistencia->open();
    });
    AtualizaTotal();
}

void TF_ProcessarContabilizacaoInconsistencia::AtualizaTotal()
{
    Label_Total->setText(
        report::DisplayFormat(QStringLiteral("Total:,0")).format(QVariant(m_modelo->rowCount())));
    PosicionaTotal();
}

void TF_ProcessarContabilizacaoInconsistencia::PosicionaTotal()
{
    // The column position turns negative once the grid is scrolled. With a 1 pixel frame, a 20
    // pixel row header and a scroll of 30, the label starts at 1 + 20 - 30 = -9, and a 76 pixel
    // column makes it 74 wide.
    const int esquerda = Grade->frameWidth() + Grade->verticalHeader()->width()
                         + Grade->columnViewportPosition(0);
    Label_Total->setGeometry(esquerda, 0, Grade->columnWidth(0) - 2, Label_Total->parentWidget()->height());
}

bool TF_ProcessarContabilizacaoInconsistencia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grade && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        PosicionaTotal();
    // The grid's events are only observed here; the base decides whether they go on.
    return TF_Single_Form5::eventFilter(watched, event);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*)
{
    // The device is set at the click, before the generator is built on the report.
    Relatorio->setDevice(report::Report::Device::Printer);
    report::Generator gerador(*Relatorio);
    report::ReportPrinter impressora(gerador, this);
    impressora.setDialog(framework::PrintDialog::forReport(this));
    impressora.print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject*)
{
    Relatorio->Label_Empresa->setCaption(sEmpresaContabil);
    Relatorio->Label_Periodo->setCaption(sPeriodoContabil);
}
