/*
 * Drives the window that collects the report's filters and hands them over as a FiltrosExpedicao.
 * A table of filter rows ties each check box to its number field and, for four of the five, to a
 * search button and a description. Ticking a box reapplies the whole table; leaving a field, or
 * choosing a record in the search, looks up its description. F3 in a field clicks its button, so
 * keyboard and mouse take one path. The queries and layouts belong to Relatorio and are only
 * referred to here. The widgets must exist before the table is filled, and the table before events
 * can arrive.
 */
#include "reports/U_RConferenciaExpedicaoRastreio.h"

#include "data/U_Datamodule_Library.h"
#include "data/U_Rotinas_Library.h"
#include "framework/NumEdit.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/db/query.h"
#include "platform/ui/clock.h"
#include "platform/ui/guard.h"
#include "reports/CampoData.h"
#include "reports/DescricaoFiltro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <stdexcept>

TF_RConferenciaExpedicaoRastreio* F_RConferenciaExpedicaoRastreio = nullptr;

namespace {

// A text literal of a statement: between single quotes, inner quotes doubled.
QString LiteralTexto(const QString& texto)
{
    // replace changes the string it is called on, hence the copy; D'Agua comes out as 'D''Agua'.
    QString interno = texto;
    return QLatin1Char('\'') + interno.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A date field always holds some date, so kSemData and anything earlier stands for an empty one.
bool DataVazia(const QDateEdit* campo)
{
    return campo->date() <= CampoData::kSemData;
}

QString TextoData(const QDateEdit* campo)
{
    return DataVazia(campo) ? QString() : campo->date().toString(CampoData::kMascara);
}

// "to_date('dd/mm/yyyy','dd/mm/yyyy')" for a period field.
QString DataSql(const QDateEdit* campo)
{
    // The text follows CampoData::kMascara while the mask here is fixed, so the two must agree. An
    // empty field gives to_date of an empty text, which Oracle treats as null, and a period with a
    // null end matches no row.
    return QStringLiteral("to_date(") + LiteralTexto(TextoData(campo)) + QStringLiteral(",'dd/mm/yyyy')");
}

// Both statements below offer only documents with a traced box of an order item shipped
// in mode "L"; alias is the table whose order the sub-select correlates on.
QString ExisteCaixaRastreada(const QString& pedido)
{
    // The argument goes in as SQL, not as a quoted value, so pass a column reference only. The
    // text starts with "and" and therefore has to follow an existing where condition.
    return QStringLiteral(
               " and exists (select 1 from norva_ven.item_pedido ip, norva_ven.item_pedido_lote ipl,"
               " norva_pcp.lote_entrada l"
               " where ip.sequencial_pedido = %1"
               " and ip.sequencial_item_pedido = ipl.sequencial_item_pedido"
               " and l.id_item_pedido_lote = ipl.id_item_pedido_lote"
               " and l.id_rastreio_origem is not null"
               " and ip.modo_embarque = 'L')")
        .arg(pedido);
}

} // namespace

// One optional filter row; the label row has no button nor description.
struct TF_RConferenciaExpedicaoRastreio::Filtro
{
    QCheckBox* marca = nullptr;
    TNumEdit* campo = nullptr;
    // Null in the label row, so code that walks all rows must test it first.
    QToolButton* botao = nullptr;
    QLabel* descricao = nullptr;
    // Selects the lookup and the wording of the description; in the label row it is a filler that
    // is not read, as that row has no description.
    CampoFiltro tipo = CampoFiltro::Cliente;
};

// Relatorio has to be initialised before the four members after it, which copy its pointers and
// own nothing.
TF_RConferenciaExpedicaoRastreio::TF_RConferenciaExpedicaoRastreio(QWidget* owner)
    : TF_Print_Form5(owner)
    , Q_Empresa(new db::Query(this))
    , Relatorio(new RelatorioExpedicao(this))
    , Q_Analitico(Relatorio->Q_Analitico)
    , Q_Sintetico(Relatorio->Q_Sintetico)
    , ppReportAnalitico(Relatorio->ppReportAnalitico)
    , ppReportSintetico(Relatorio->ppReportSintetico)
{
    setObjectName(QStringLiteral("F_RConferenciaExpedicaoRastreio"));
    setWindowTitle(QStringLiteral("VEN118 - Conferência de Expedição (Hospitalar)"));
    setFixedSize(535, 376);

    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(QString::fromLatin1(DataBaseName));

    CriaPainel();
    // The rows copy the widget pointers, so the panel's widgets must already be there. The label
    // row has neither button nor description.
    m_filtros = {
        {cbCliente, nEditCliente, bCliente, LabelCliente, CampoFiltro::Cliente},
        {cbRomaneio, nEditRomaneio, bRomaneio, LabelRomaneio, CampoFiltro::Romaneio},
        {cbNotaSaida, nEditNotaSaida, bNotaSaida, LabelNotaSaida, CampoFiltro::NotaSaida},
        {cbProduto, nEditProduto, bProduto, LabelProduto, CampoFiltro::Produto},
        {cbEtiqueta, nEditEtiqueta, nullptr, nullptr, CampoFiltro::Cliente},
    };
    // Comes after the table is filled, because the check box handlers walk it.
    LigaEventos();
    LigaExecucao();
}

// Defined here because destroying the filter table needs the full Filtro type.
TF_RConferenciaExpedicaoRastreio::~TF_RConferenciaExpedicaoRastreio() = default;

void TF_RConferenciaExpedicaoRastreio::LigaEventos()
{
    using Self = TF_RConferenciaExpedicaoRastreio;
    const struct
    {
        QCheckBox* marca;
        void (Self::*clique)(QObject*);
    } marcas[] = {{cbCliente, &Self::cbClienteClick},
                  {cbRomaneio, &Self::cbRomaneioClick},
                  {cbNotaSaida, &Self::cbNotaSaidaClick},
                  {cbProduto, &Self::cbProdutoClick},
                  {cbEtiqueta, &Self::cbEtiquetaClick}};
    // The lambdas below take their table entry by value, as these arrays are gone once the method
    // returns.
    for (const auto& m : marcas) {
        // Checking a box by code counts as a click, as the original check box does.
        ui::connectGuarded(m.marca, &QCheckBox::toggled, this, [this, m] { (this->*m.clique)(m.marca); });
    }

    // The label field is left out: it has no search button, no description to refresh and no F3.
    const struct
    {
        TNumEdit* campo;
        QToolButton* botao;
        void (Self::*saida)(QObject*);
        void (Self::*clique)(QObject*);
    } linhas[] = {{nEditCliente, bCliente, &Self::nEditClienteExit, &Self::bClienteClick},
                  {nEditRomaneio, bRomaneio, &Self::nEditRomaneioExit, &Self::bRomaneioClick},
                  {nEditNotaSaida, bNotaSaida, &Self::nEditNotaSaidaExit, &Self::bNotaSaidaClick},
                  {nEditProduto, bProduto, &Self::nEditProdutoExit, &Self::bProdutoClick}};
    for (const auto& l : linhas) {
        ui::connectGuarded(l.campo, &TNumEdit::Exit, this, [this, l] { (this->*l.saida)(l.campo); });
        ui::connectGuarded(l.botao, &QToolButton::clicked, this, [this, l] { (this->*l.clique)(l.botao); });
        l.campo->installEventFilter(this);
    }
}

// Gives -1 when no option is checked, which LeFiltros reads as the summary report.
int TF_RConferenciaExpedicaoRastreio::OpcaoVisualizacao() const
{
    return m_opcoes->checkedId();
}

void TF_RConferenciaExpedicaoRastreio::SetOpcaoVisualizacao(int index)
{
    // An index without a button gives null and leaves the current choice alone.
    if (QAbstractButton* opcao = m_opcoes->button(index))
        opcao->setChecked(true);
}

QVariant TF_RConferenciaExpedicaoRastreio::EmpresaSelecionada() const
{
    // Gives an invalid value when no company is selected.
    return DBLookupComboBox1->currentData();
}

void TF_RConferenciaExpedicaoRastreio::SetEmpresaSelecionada(const QVariant& codigo)
{
    // Stays -1, which clears the selection, when codigo is null or matches no listed company.
    int escolhida = -1;
    for (int i = 0; i < DBLookupComboBox1->count() && !codigo.isNull(); ++i) {
        // Compared as numbers, so that the same code held in different variant types still
        // matches.
        if (DBLookupComboBox1->itemData(i).toDouble() == codigo.toDouble())
            escolhida = i;
    }
    DBLookupComboBox1->setCurrentIndex(escolhida);
}

void TF_RConferenciaExpedicaoRastreio::FormShow(QObject* sender)
{
    TF_Print_Form5::FormShow(sender);
    // The list is filled before the current company is selected, since the selection searches the
    // listed items.
    AbreEmpresas();
    SetEmpresaSelecionada(GetEmpresaAtual());
    const QDate hoje = ui::now().date();
    // The default period reaches 30 days back and includes today: on 31 March it starts on 1
    // March.
    dtInicial->setDate(hoje.addDays(-30));
    dtFinal->setDate(hoje);
    HabilitaFiltros();
}

void TF_RConferenciaExpedicaoRastreio::AbreEmpresas()
{
    Q_Empresa->close();
    // Emptied before the query opens, so a failed open leaves no companies from an earlier
    // showing.
    DBLookupComboBox1->clear();
    SetReportCatalogueSql(*Q_Empresa, Q_Empresa->objectName());
    Q_Empresa->open();
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next()) {
        // The item shows the composed name and carries the code as its data, which is what
        // EmpresaSelecionada returns.
        DBLookupComboBox1->addItem(Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                                   Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    }
    Q_Empresa->first();
}

// Reapplies every row whichever box changed; a row whose box did not change ends up as it was.
void TF_RConferenciaExpedicaoRastreio::HabilitaFiltros()
{
    for (const Filtro& filtro : m_filtros)
        AplicaFiltro(filtro);
}

void TF_RConferenciaExpedicaoRastreio::AplicaFiltro(const Filtro& filtro)
{
    const bool ligado = filtro.marca->isChecked();
    filtro.campo->setEnabled(ligado);
    if (filtro.botao)
        filtro.botao->setEnabled(ligado);
    QPalette cores = filtro.campo->palette();
    // A switched-off field takes the window's background colour, so it blends in with the form.
    cores.setColor(QPalette::Base, palette().color(ligado ? QPalette::Base : QPalette::Window));
    filtro.campo->setPalette(cores);
    // The label number stays while its box is clear; it is not used then.
    if (ligado || !filtro.descricao)
        return;
    // Zero is the value the statements read as no restriction, and the searches below also skip
    // the client condition on it.
    filtro.campo->SetValue(0);
    filtro.descricao->setText(DescricaoFiltro::de(filtro.tipo).todos);
}

void TF_RConferenciaExpedicaoRastreio::cbClienteClick(QObject*)
{
    // This and the four handlers after it do the same work, one for each check box.
    HabilitaFiltros();
}
void TF_RConferenciaExpedicaoRastreio::cbRomaneioClick(QObject*)
{
    HabilitaFiltros();
}
void TF_RConferenciaExpedicaoRastreio::cbNotaSaidaClick(QObject*)
{
    HabilitaFiltros();
}
void TF_RConferenciaExpedicaoRastreio::cbProdutoClick(QObject*)
{
    HabilitaFiltros();
}
void TF_RConferenciaExpedicaoRastreio::cbEtiquetaClick(QObject*)
{
    HabilitaFiltros();
}

const TF_RConferenciaExpedicaoRastreio::Filtro&
TF_RConferenciaExpedicaoRastreio::FiltroDe(const TNumEdit* campo) const
{
    for (const Filtro& filtro : m_filtros) {
        if (filtro.campo == campo)
            return filtro;
    }
    // Reached only by passing a field that has no row, which is a programming error and not a
    // user's mistake.
    throw std::logic_error("not a filter field");
}

void TF_RConferenciaExpedicaoRastreio::BuscaDescricao(const Filtro& filtro)
{
    // Needs a row with a description, so it must not be called for the label row.
    filtro.descricao->setText(DescricaoFiltro::busca(filtro.tipo, filtro.campo->Value()));
}

void TF_RConferenciaExpedicaoRastreio::nEditClienteExit(QObject*)
{
    BuscaDescricao(FiltroDe(nEditCliente));
}
void TF_RConferenciaExpedicaoRastreio::nEditRomaneioExit(QObject*)
{
    BuscaDescricao(FiltroDe(nEditRomaneio));
}
void TF_RConferenciaExpedicaoRastreio::nEditNotaSaidaExit(QObject*)
{
    BuscaDescricao(FiltroDe(nEditNotaSaida));
}
void TF_RConferenciaExpedicaoRastreio::nEditProdutoExit(QObject*)
{
    BuscaDescricao(FiltroDe(nEditProduto));
}

// The button is clicked rather than the search called, so F3 runs the handler connected in
// LigaEventos; a disabled button ignores the click.
void TF_RConferenciaExpedicaoRastreio::TeclaF3(const Filtro& filtro, QKeyEvent* key)
{
    if (key->key() != Qt::Key_F3)
        return;
    key->accept();
    filtro.botao->click();
}

void TF_RConferenciaExpedicaoRastreio::nEditClienteKeyDown(QObject*, QKeyEvent* key)
{
    TeclaF3(FiltroDe(nEditCliente), key);
}
void TF_RConferenciaExpedicaoRastreio::nEditRomaneioKeyDown(QObject*, QKeyEvent* key)
{
    TeclaF3(FiltroDe(nEditRomaneio), key);
}
void TF_RConferenciaExpedicaoRastreio::nEditNotaSaidaKeyDown(QObject*, QKeyEvent* key)
{
    TeclaF3(FiltroDe(nEditNotaSaida), key);
}
void TF_RConferenciaExpedicaoRastreio::nEditProdutoKeyDown(QObject*, QKeyEvent* key)
{
    TeclaF3(FiltroDe(nEditProduto), key);
}

bool TF_RConferenciaExpedicaoRastreio::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TF_Print_Form5::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    using Self = TF_RConferenciaExpedicaoRastreio;
    // Stays null for a watched object that is not one of the four searchable fields; its keys then
    // go to the base class.
    void (Self::*tecla)(QObject*, QKeyEvent*) = nullptr;
    if (watched == nEditCliente)
        tecla = &Self::nEditClienteKeyDown;
    else if (watched == nEditRomaneio)
        tecla = &Self::nEditRomaneioKeyDown;
    else if (watched == nEditNotaSaida)
        tecla = &Self::nEditNotaSaidaKeyDown;
    else if (watched == nEditProduto)
        tecla = &Self::nEditProdutoKeyDown;
    if (!tecla || key->key() != Qt::Key_F3)
        return TF_Print_Form5::eventFilter(watched, event);
    // Run through the guard like the connected handlers, since this call comes from Qt's event
    // delivery and not from a guarded signal.
    ui::runGuarded(watched, [&] { (this->*tecla)(watched, key); });
    // Stops F3 here, so the field itself does not see it.
    return true;
}

void TF_RConferenciaExpedicaoRastreio::Pesquisa(const Filtro& filtro, const QString& sql)
{
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString());
    // A null result means nothing was chosen; the field and its description keep what they had.
    if (escolhido.isNull())
        return;
    filtro.campo->SetValue(ParaNumero(escolhido));
    // Refreshes the description at once instead of waiting for the user to leave the field.
    BuscaDescricao(filtro);
}

void TF_RConferenciaExpedicaoRastreio::bClienteClick(QObject*)
{
    Pesquisa(FiltroDe(nEditCliente), SqlPesquisaCliente());
}
void TF_RConferenciaExpedicaoRastreio::bRomaneioClick(QObject*)
{
    Pesquisa(FiltroDe(nEditRomaneio), SqlPesquisaRomaneio());
}
void TF_RConferenciaExpedicaoRastreio::bNotaSaidaClick(QObject*)
{
    Pesquisa(FiltroDe(nEditNotaSaida), SqlPesquisaNotaSaida());
}
void TF_RConferenciaExpedicaoRastreio::bProdutoClick(QObject*)
{
    Pesquisa(FiltroDe(nEditProduto), SqlPesquisaProduto());
}

QString TF_RConferenciaExpedicaoRastreio::SqlPesquisaCliente() const
{
    return QStringLiteral("SELECT C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\""
                          " FROM NORVA_FIN.CLIENTE C ORDER BY C.CODIGO_CLIENTE");
}

QString TF_RConferenciaExpedicaoRastreio::SqlPesquisaProduto() const
{
    return QStringLiteral("SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\""
                          " FROM NORVA_VEN.PRODUTO P ORDER BY p.codigo_produto");
}

QString TF_RConferenciaExpedicaoRastreio::SqlPesquisaNotaSaida() const
{
    // The romaneio table supplies no column, but joining it drops invoices that have no matching
    // romaneio.
    QString sql = QStringLiteral(
        "select n.nota_saida \"Nota Saída\", n.codigo_Cliente \"Cliente\", c.razao_social \"Razão Social\","
        " n.data_emissao \"Data Emissão\""
        " from norva_mat.nota_saida n, norva_fin.cliente c, norva_ven.romaneio  r"
        " where c.codigo_cliente = n.codigo_cliente and r.sequencial_romaneio = n.sequencial_romaneio");
    sql += ExisteCaixaRastreada(QStringLiteral("n.sequencial_pedido"));
    sql += QStringLiteral(" and n.data_emissao between ") + DataSql(dtInicial) + QStringLiteral(" and ")
           + DataSql(dtFinal);
    // The value is 0 while the client box is clear, because AplicaFiltro resets it, so the search
    // then covers all clients.
    if (nEditCliente->Value() != 0)
        sql += QStringLiteral(" and c.codigo_cliente = ") + Digitos(nEditCliente->Value());
    return sql + QStringLiteral(" order by n.data_emissao");
}

QString TF_RConferenciaExpedicaoRastreio::SqlPesquisaRomaneio() const
{
    // The period is tested on the invoice date although the departure date is shown, so the search
    // and the report select by the same date.
    QString sql = QStringLiteral(
        "select r.sequencial_romaneio \"Romaneio\", c.codigo_cliente \"Cliente\", c.razao_social \"Razão Social\","
        " r.data_saida \"Data Saída\""
        " from norva_ven.romaneio r, norva_ven.pedido p, norva_fin.cliente c, norva_mat.nota_saida ns"
        " where p.sequencial_romaneio = r.sequencial_romaneio and p.codigo_cliente = c.codigo_cliente"
        " and ns.sequencial_pedido = p.sequencial_pedido");
    sql += ExisteCaixaRastreada(QStringLiteral("p.sequencial_pedido"));
    sql += QStringLiteral(" and ns.data_emissao between ") + DataSql(dtInicial) + QStringLiteral(" and ")
           + DataSql(dtFinal);
    if (nEditCliente->Value() != 0)
        sql += QStringLiteral(" and p.codigo_cliente = ") + Digitos(nEditCliente->Value());
    // The grouping removes the repeats the invoice join causes: a romaneio with three invoices for
    // one client is listed once, and one with two clients is listed twice, once for each.
    return sql
           + QStringLiteral(" group by r.sequencial_romaneio, c.codigo_cliente, c.razao_social, r.data_saida"
                            " order by r.sequencial_romaneio");
}

FiltrosExpedicao TF_RConferenciaExpedicaoRastreio::LeFiltros() const
{
    FiltrosExpedicao filtros;
    filtros.codigoEmpresa = EmpresaSelecionada();
    filtros.empresa = DBLookupComboBox1->currentText();
    // An empty field leaves the filter's own initial value in place instead of passing on the
    // marker date.
    if (!DataVazia(dtInicial))
        filtros.dataInicial = dtInicial->date();
    if (!DataVazia(dtFinal))
        filtros.dataFinal = dtFinal->date();
    const auto linha = [](const QCheckBox* marca, const TNumEdit* campo, const QLabel* descricao) {
        // Keeps the box's state beside the number, because the label field holds its number while
        // its box is clear. The text is taken as shown in the field, the description as it stands
        // in its label.
        return FiltroOpcional{marca->isChecked(), campo->Value(), campo->text(),
                              descricao ? descricao->text() : QString()};
    };
    filtros.cliente = linha(cbCliente, nEditCliente, LabelCliente);
    filtros.romaneio = linha(cbRomaneio, nEditRomaneio, LabelRomaneio);
    filtros.notaSaida = linha(cbNotaSaida, nEditNotaSaida, LabelNotaSaida);
    filtros.produto = linha(cbProduto, nEditProduto, LabelProduto);
    filtros.etiqueta = linha(cbEtiqueta, nEditEtiqueta, nullptr);
    // Button 1 is the detailed report and anything else the summary. The leading :: reaches the
    // enumeration, which the method of the same name hides inside this class.
    filtros.opcao = OpcaoVisualizacao() == 1 ? ::OpcaoVisualizacao::Analitico
                                             : ::OpcaoVisualizacao::Sintetico;
    return filtros;
}
