#include "reports/U_RConferenciaExpedicaoRastreio.h"

#include "data/InstallationSettings.h"
#include "data/U_Datamodule_Library.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"
#include "framework/NumEdit.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/GradePesquisa.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/testing/fakeclock.h"
#include "platform/ui/testing/recordingexceptionhook.h"
#include "platform/ui/testing/scriptedmessageboxes.h"

#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Company 1, March 2026. Invoices 1000 (client 10, load list 500) and 1001 (client 20,
// load list 501) carry traced boxes shipped in mode "L"; 1002 (client 10, load list 501)
// only a box of mode "R", 1004 (client 20) only a box without origin, 1003 is of February.
const char *const kDados = R"sql(
insert into main.erp_config values ('default_user', 'ana');
insert into main.usuario_empresa values ('ANA', 1), ('ANA', 2), ('ANA', 7);
insert into norva_fis.empresa (codigo_empresa, razao_social) values
  (1, 'Norva Hospitalar'), (2, 'Filial Dois'), (3, 'Sem Permissao'), (7, 'Sete');
insert into norva_fin.cliente (codigo_cliente, razao_social) values
  (10, 'Hospital Alfa'), (20, 'Hospital D''Avila'), (30, 'Clinica Gama');
insert into norva_ven.produto values
  (1, '9', 'Peito', 'ANV9', 1), (2, '10', 'Coxa', 'ANV10', 0), (3, '1A', 'Letras', null, null);
insert into norva_ven.romaneio values
  (500, 1, '2026-03-02 08:15:00', null), (501, 1, '2026-03-20', null), (502, 1, '2026-02-10', null);
insert into norva_ven.pedido values
  (100, 1, 10, 500, null), (101, 1, 20, 501, null), (102, 1, 10, 501, null), (103, 1, 10, 502, null),
  (104, 1, 20, 501, null);
insert into norva_mat.nota_saida values
  (1, 1, 1000, '1', '2026-03-01', 10, 100, 500),
  (2, 1, 1001, '1', '2026-03-31', 20, 101, 501),
  (3, 1, 1002, '1', '2026-03-15', 10, 102, 501),
  (4, 1, 1003, '1', '2026-02-20', 10, 103, 502),
  (5, 1, 1004, '1', '2026-03-10', 20, 104, 501);
insert into norva_ven.item_pedido values
  (1, 100, 1, 1, 'L'), (2, 101, 2, 1, 'L'), (3, 102, 1, 1, 'R'), (4, 103, 1, 1, 'L'), (5, 104, 1, 1, 'L');
insert into norva_ven.item_pedido_lote values (1, 1), (2, 2), (3, 3), (4, 4), (5, 5);
insert into norva_pcp.lote_entrada values
  (11, 1, 1, 7001, 1, '2026-06-01', 4, 10.5, 0.5, 11),
  (12, 2, 2, 7001, 1, '2026-06-01', 2, 3.0, 0.5, 12),
  (13, 1, 3, 7001, 1, '2026-06-01', 1, 1.0, 0.5, 13),
  (14, 1, 4, 7001, 1, '2026-06-01', 1, 1.0, 0.5, 14),
  (15, 1, 5, null, 1, '2026-06-01', 1, 1.0, 0.5, 15);
)sql";

// The window as the run flow sees it: its private steps within reach.
class Janela : public TF_RConferenciaExpedicaoRastreio
{
public:
    using TF_RConferenciaExpedicaoRastreio::AbreConsulta;
    using TF_RConferenciaExpedicaoRastreio::TF_RConferenciaExpedicaoRastreio;
};

// One optional row of the panel, by name.
struct Linha
{
    const char *nome;
    QCheckBox *marca;
    TNumEdit *campo;
    QToolButton *botao;
    QLabel *descricao;
    QString todos;
};

class JanelaTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { db::Session::defaultSession().setShortDateFormat(QStringLiteral("dd/MM/yyyy")); }

    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        const std::string caminho = erpdb::createDatabase(m_pasta.path().toStdString());
        sqlite3 *bruto = nullptr;
        sqlite3_open(caminho.c_str(), &bruto);
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> banco(bruto, &sqlite3_close);
        erpdb::attachSchemaFiles(bruto);
        erpdb::execute(bruto, kDados);

        InstallationSettings settings;
        settings.driver = QStringLiteral("QSQLITE");
        settings.serverName = QString::fromStdString(caminho);
        m_modulo = std::make_unique<TDataModule_Library>(nullptr, settings);
        DataModule_Library = m_modulo.get();
        m_pesquisa = std::make_unique<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = m_pesquisa.get();
        m_janela = std::make_unique<Janela>();
    }

    void TearDown() override
    {
        m_janela.reset();
        F_PesquisaGlobal5 = nullptr;
        m_pesquisa.reset();
        DataModule_Library = nullptr;
        m_modulo.reset();
    }

    void Mostra()
    {
        m_janela->show();
        QApplication::setActiveWindow(m_janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_janela.get()));
    }

    std::vector<Linha> Linhas() const
    {
        Janela &j = *m_janela;
        return {{"Cliente", j.cbCliente, j.nEditCliente, j.bCliente, j.LabelCliente, QStringLiteral("< Todos >")},
                {"Romaneio", j.cbRomaneio, j.nEditRomaneio, j.bRomaneio, j.LabelRomaneio, QStringLiteral("< Todos >")},
                {"NotaSaida", j.cbNotaSaida, j.nEditNotaSaida, j.bNotaSaida, j.LabelNotaSaida,
                 QStringLiteral("< Todas >")},
                {"Produto", j.cbProduto, j.nEditProduto, j.bProduto, j.LabelProduto, QStringLiteral("< Todos >")}};
    }

    // Types texto into the field and leaves it with Tab, as a user does.
    void Digita(TNumEdit *campo, const QString &texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }

    // Runs roteiro inside the lookup's modal loop once it shows; a lookup still open 10 s
    // later is cancelled so no test hangs.
    void NaPesquisa(std::function<void(TF_PesquisaGlobal5 &)> roteiro)
    {
        TF_PesquisaGlobal5 *dialogo = m_pesquisa.get();
        QTimer::singleShot(0, dialogo, [dialogo, roteiro] {
            QCoreApplication::processEvents();
            if (dialogo->isVisible())
                roteiro(*dialogo);
        });
        QTimer::singleShot(10000, dialogo, [dialogo] {
            if (dialogo->isVisible()) {
                ADD_FAILURE() << "lookup left open";
                dialogo->reject();
            }
        });
    }

    // The statement the lookup got from the window, and the first column of its rows.
    struct Vista
    {
        QString sql;
        std::vector<qint64> linhas;
    };

    static Vista Ve(TF_PesquisaGlobal5 &dialogo)
    {
        Vista vista{dialogo.Query().sql().value(1), {}};
        const QAbstractItemModel *modelo = dialogo.Grade()->model();
        for (int i = 0; i < modelo->rowCount(); ++i)
            vista.linhas.push_back(modelo->index(i, 0).data().toLongLong());
        return vista;
    }

    static void Escolhe(TF_PesquisaGlobal5 &dialogo, int linha)
    {
        dialogo.Grade()->VaiParaLinha(linha);
        dialogo.findChild<QToolButton *>(QStringLiteral("B_OK"))->click();
    }

    // Opens a lookup through clique, picks row linha (cancels when -1) and gives what it saw.
    Vista Pesquisa(const std::function<void()> &clique, int linha = -1)
    {
        Vista vista;
        NaPesquisa([&](TF_PesquisaGlobal5 &d) {
            vista = Ve(d);
            if (linha < 0)
                d.reject();
            else
                Escolhe(d, linha);
        });
        clique();
        return vista;
    }

    QTemporaryDir m_pasta;
    ui::FakeClock m_relogio{QDateTime(QDate(2026, 3, 31), QTime(10, 0))};
    ui::ScriptedMessageBoxes m_mensagens;
    ui::RecordingExceptionHook m_erros;
    std::unique_ptr<TDataModule_Library> m_modulo;
    std::unique_ptr<TF_PesquisaGlobal5> m_pesquisa;
    std::unique_ptr<Janela> m_janela;
};

TEST_F(JanelaTest, FirstShowPicksTheCurrentCompanyTheLastThirtyDaysAndEveryFilterOff)
{
    Mostra();
    Janela &j = *m_janela;
    EXPECT_EQ(j.objectName(), QStringLiteral("F_RConferenciaExpedicaoRastreio"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("VEN118 - Conferência de Expedição (Hospitalar)"));
    EXPECT_EQ(j.size(), QSize(535, 376));

    // Company 3 is not permitted; the list is in code order.
    ASSERT_EQ(j.DBLookupComboBox1->count(), 3);
    EXPECT_EQ(j.DBLookupComboBox1->itemText(0), QStringLiteral("( 01) Norva Hospitalar"));
    EXPECT_EQ(j.DBLookupComboBox1->itemText(2), QStringLiteral("( 07) Sete"));
    EXPECT_EQ(j.EmpresaSelecionada().toInt(), 1);
    EXPECT_EQ(j.DBLookupComboBox1->currentText(), QStringLiteral("( 01) Norva Hospitalar"));
    EXPECT_EQ(j.dtInicial->date(), QDate(2026, 3, 1));
    EXPECT_EQ(j.dtFinal->date(), QDate(2026, 3, 31));
    EXPECT_EQ(j.dtInicial->text(), QStringLiteral("01/03/2026"));

    for (const Linha &linha : Linhas()) {
        SCOPED_TRACE(linha.nome);
        EXPECT_FALSE(linha.marca->isChecked());
        EXPECT_FALSE(linha.campo->isEnabled());
        EXPECT_FALSE(linha.botao->isEnabled());
        EXPECT_EQ(linha.campo->text(), QStringLiteral("0"));
        EXPECT_EQ(linha.descricao->text(), linha.todos);
        EXPECT_EQ(linha.botao->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_FALSE(j.cbEtiqueta->isChecked());
    EXPECT_FALSE(j.nEditEtiqueta->isEnabled());
    EXPECT_EQ(j.nEditEtiqueta->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(j.nEditCliente->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(j.OpcaoVisualizacao(), 0);
    EXPECT_TRUE(j.findChild<QWidget *>(QStringLiteral("rgopcaoVisualizacao_0"))->property("checked").toBool());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_F(JanelaTest, TabOrderFollowsThePanel)
{
    Mostra();
    Janela &j = *m_janela;
    for (const Linha &linha : Linhas())
        linha.marca->setChecked(true);
    j.cbEtiqueta->setChecked(true);
    const QStringList esperado = {"DBLookupComboBox1", "dtInicial",     "dtFinal",       "cbCliente",
                                  "nEditCliente",      "cbRomaneio",    "nEditRomaneio", "cbNotaSaida",
                                  "nEditNotaSaida",    "cbProduto",     "nEditProduto",  "cbEtiqueta",
                                  "nEditEtiqueta",     "rgopcaoVisualizacao_0"};
    j.DBLookupComboBox1->setFocus();
    QStringList visto{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < esperado.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *foco = QApplication::focusWidget();
        // The date edits focus their inner line edit.
        visto << (foco->objectName().isEmpty() ? foco->parentWidget()->objectName() : foco->objectName());
    }
    EXPECT_EQ(visto, esperado);
}

TEST_F(JanelaTest, CurrentCompanyOutsideTheListLeavesTheSelectorEmptyAndTheRunFails)
{
    m_modulo->SetEmpresa(3);
    Mostra();
    EXPECT_EQ(m_janela->DBLookupComboBox1->currentIndex(), -1);
    EXPECT_TRUE(m_janela->EmpresaSelecionada().isNull());
    EXPECT_THROW(m_janela->AbreConsulta(*m_janela->Q_Sintetico), std::exception);
    EXPECT_FALSE(m_janela->Q_Sintetico->isActive());

    m_modulo->SetEmpresa(2);
    m_janela->hide();
    Mostra();
    EXPECT_EQ(m_janela->EmpresaSelecionada().toInt(), 2);
}

TEST_F(JanelaTest, ClearingABoxResetsValueAndDescriptionButTheLabelKeepsItsNumber)
{
    Mostra();
    const QPalette::ColorRole janela = QPalette::Base, menu = QPalette::Window;
    for (const Linha &linha : Linhas()) {
        SCOPED_TRACE(linha.nome);
        linha.marca->click();
        EXPECT_TRUE(linha.campo->isEnabled());
        EXPECT_TRUE(linha.botao->isEnabled());
        EXPECT_EQ(linha.campo->palette().color(QPalette::Base), m_janela->palette().color(janela));
        EXPECT_EQ(linha.descricao->text(), linha.todos);
        Digita(linha.campo, QStringLiteral("999"));
        EXPECT_EQ(linha.descricao->text(), QString());

        linha.marca->click();
        EXPECT_FALSE(linha.campo->isEnabled());
        EXPECT_FALSE(linha.botao->isEnabled());
        EXPECT_EQ(linha.campo->palette().color(QPalette::Base), m_janela->palette().color(menu));
        EXPECT_EQ(linha.campo->text(), QStringLiteral("0"));
        EXPECT_EQ(linha.descricao->text(), linha.todos);

        // Checked again: still 0 and every value.
        linha.marca->click();
        EXPECT_EQ(linha.campo->text(), QStringLiteral("0"));
        EXPECT_EQ(linha.descricao->text(), linha.todos);
    }
    m_janela->cbEtiqueta->click();
    Digita(m_janela->nEditEtiqueta, QStringLiteral("12"));
    m_janela->cbEtiqueta->click();
    EXPECT_FALSE(m_janela->nEditEtiqueta->isEnabled());
    EXPECT_EQ(m_janela->nEditEtiqueta->text(), QStringLiteral("12"));
    // Clearing one box leaves the values of the other rows alone.
    ASSERT_TRUE(m_janela->cbCliente->isChecked());
    Digita(m_janela->nEditCliente, QStringLiteral("10"));
    m_janela->cbProduto->click();
    EXPECT_EQ(m_janela->nEditCliente->text(), QStringLiteral("10"));
    EXPECT_EQ(m_janela->LabelCliente->text(), QStringLiteral("Hospital Alfa"));
}

TEST_F(JanelaTest, LeavingAFieldFetchesItsDescription)
{
    Mostra();
    const struct {
        int linha;
        const char *valor;
        QString descricao;
    } casos[] = {
        {0, "20", QStringLiteral("Hospital D'Avila")},
        {0, "999", QString()},
        {0, "0", QStringLiteral("< Todos >")},
        {1, "500", QStringLiteral("02/03/2026 08:15:00")},
        {1, "501", QStringLiteral("20/03/2026")},
        {1, "9", QString()},
        {2, "1001", QStringLiteral("31/03/2026")},
        {2, "0", QStringLiteral("< Todas >")},
        {3, "9", QStringLiteral("Peito")},
        {3, "10", QStringLiteral("Coxa")},
        {3, "1", QString()},
    };
    const std::vector<Linha> linhas = Linhas();
    for (const Linha &linha : linhas)
        linha.marca->setChecked(true);
    for (const auto &caso : casos) {
        const Linha &linha = linhas[caso.linha];
        SCOPED_TRACE(std::string(linha.nome) + " " + caso.valor);
        linha.campo->setFocus();
        linha.campo->selectAll();
        Digita(linha.campo, QString::fromLatin1(caso.valor));
        EXPECT_EQ(linha.descricao->text(), caso.descricao);
    }
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_F(JanelaTest, ClientLookupPicksAValueAndItsDescriptionFollows)
{
    Mostra();
    Janela &j = *m_janela;
    j.cbCliente->setChecked(true);
    const Vista vista = Pesquisa([&] { j.bCliente->click(); }, 1);
    EXPECT_EQ(vista.sql, QStringLiteral("SELECT C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\""
                                        " FROM NORVA_FIN.CLIENTE C ORDER BY C.CODIGO_CLIENTE"));
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{10, 20, 30}));
    EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("20"));
    EXPECT_EQ(j.LabelCliente->text(), QStringLiteral("Hospital D'Avila"));

    // A cancelled lookup changes nothing.
    Pesquisa([&] { j.bCliente->click(); });
    EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("20"));
    EXPECT_EQ(j.LabelCliente->text(), QStringLiteral("Hospital D'Avila"));
    EXPECT_FALSE(m_pesquisa->Query().isActive());
}

TEST_F(JanelaTest, F3InACodeFieldOpensItsLookupWhateverTheShiftState)
{
    Mostra();
    Janela &j = *m_janela;
    j.cbCliente->setChecked(true);
    for (const Qt::KeyboardModifiers estado : {Qt::KeyboardModifiers(Qt::NoModifier),
                                              Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)}) {
        j.nEditCliente->setFocus();
        const Vista vista = Pesquisa([&] { QTest::keyClick(j.nEditCliente, Qt::Key_F3, estado); }, 2);
        EXPECT_EQ(vista.linhas, (std::vector<qint64>{10, 20, 30}));
        EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("30"));
        EXPECT_EQ(j.LabelCliente->text(), QStringLiteral("Clinica Gama"));
        Digita(j.nEditCliente, QStringLiteral("0"));
    }
    // Other keys reach the field.
    j.nEditCliente->setFocus();
    j.nEditCliente->selectAll();
    QTest::keyClicks(j.nEditCliente, QStringLiteral("7"));
    EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("7"));
}

TEST_F(JanelaTest, F3InTheLabelFieldDoesNothing)
{
    Mostra();
    Janela &j = *m_janela;
    j.cbEtiqueta->setChecked(true);
    j.nEditEtiqueta->setFocus();
    bool aberta = false;
    NaPesquisa([&](TF_PesquisaGlobal5 &d) {
        aberta = true;
        d.reject();
    });
    QTest::keyClick(j.nEditEtiqueta, Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(aberta);
    EXPECT_EQ(j.nEditEtiqueta->text(), QStringLiteral("0"));
}

TEST_F(JanelaTest, ProductWithLettersFromTheLookupIsAConversionErrorAndTheFieldKeepsItsValue)
{
    Mostra();
    Janela &j = *m_janela;
    j.cbProduto->setChecked(true);
    Digita(j.nEditProduto, QStringLiteral("9"));
    j.nEditProduto->setFocus();
    // Rows ordered as text: "10", "1A", "9".
    const Vista vista = Pesquisa([&] { QTest::keyClick(j.nEditProduto, Qt::Key_F3); }, 1);
    EXPECT_EQ(vista.sql, QStringLiteral("SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\""
                                        " FROM NORVA_VEN.PRODUTO P ORDER BY p.codigo_produto"));
    EXPECT_EQ(m_erros.texts(), QStringList{QStringLiteral("'1A' is not a valid floating point value")});
    EXPECT_EQ(j.nEditProduto->text(), QStringLiteral("9"));
    EXPECT_EQ(j.LabelProduto->text(), QStringLiteral("Peito"));

    Pesquisa([&] { QTest::keyClick(j.nEditProduto, Qt::Key_F3); }, 0);
    EXPECT_EQ(j.nEditProduto->text(), QStringLiteral("10"));
    EXPECT_EQ(j.LabelProduto->text(), QStringLiteral("Coxa"));
}

// The traced-box test both document lookups share, correlated on an order column.
QString CaixaRastreada(const char *pedido)
{
    return QStringLiteral(" and exists (select 1 from norva_ven.item_pedido ip, norva_ven.item_pedido_lote ipl,"
                          " norva_pcp.lote_entrada l where ip.sequencial_pedido = %1"
                          " and ip.sequencial_item_pedido = ipl.sequencial_item_pedido"
                          " and l.id_item_pedido_lote = ipl.id_item_pedido_lote"
                          " and l.id_rastreio_origem is not null and ip.modo_embarque = 'L')")
        .arg(QString::fromLatin1(pedido));
}

TEST_F(JanelaTest, InvoiceLookupListsTracedInvoicesOfThePeriodAndOfTheClient)
{
    Mostra();
    Janela &j = *m_janela;
    j.cbNotaSaida->setChecked(true);
    const QString inicio = QStringLiteral(
        "select n.nota_saida \"Nota Saída\", n.codigo_Cliente \"Cliente\", c.razao_social \"Razão Social\","
        " n.data_emissao \"Data Emissão\" from norva_mat.nota_saida n, norva_fin.cliente c, norva_ven.romaneio  r"
        " where c.codigo_cliente = n.codigo_cliente and r.sequencial_romaneio = n.sequencial_romaneio");

    Vista vista = Pesquisa([&] { j.bNotaSaida->click(); });
    EXPECT_EQ(vista.sql, inicio + CaixaRastreada("n.sequencial_pedido")
                             + " and n.data_emissao between to_date('01/03/2026','dd/mm/yyyy')"
                               " and to_date('31/03/2026','dd/mm/yyyy') order by n.data_emissao");
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{1000, 1001}));

    // The period as the fields stand at the click.
    j.dtInicial->setDate(QDate(2026, 2, 1));
    EXPECT_EQ(Pesquisa([&] { j.bNotaSaida->click(); }).linhas, (std::vector<qint64>{1003, 1000, 1001}));
    j.dtInicial->setDate(QDate(2026, 3, 31));
    EXPECT_EQ(Pesquisa([&] { j.bNotaSaida->click(); }).linhas, (std::vector<qint64>{1001}));

    // A client in the field narrows the list.
    j.dtInicial->setDate(QDate(2026, 2, 1));
    j.cbCliente->setChecked(true);
    Digita(j.nEditCliente, QStringLiteral("10"));
    vista = Pesquisa([&] { j.bNotaSaida->click(); }, 1);
    EXPECT_TRUE(vista.sql.endsWith(QStringLiteral(
        " and to_date('31/03/2026','dd/mm/yyyy') and c.codigo_cliente = 10 order by n.data_emissao")));
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{1003, 1000}));
    EXPECT_EQ(j.nEditNotaSaida->text(), QStringLiteral("1000"));
    EXPECT_EQ(j.LabelNotaSaida->text(), QStringLiteral("01/03/2026"));
}

TEST_F(JanelaTest, LoadListLookupListsTracedLoadListsOfThePeriodAndOfTheClient)
{
    Mostra();
    Janela &j = *m_janela;
    j.cbRomaneio->setChecked(true);
    Vista vista = Pesquisa([&] { j.bRomaneio->click(); });
    EXPECT_EQ(vista.sql,
              QStringLiteral(
                  "select r.sequencial_romaneio \"Romaneio\", c.codigo_cliente \"Cliente\","
                  " c.razao_social \"Razão Social\", r.data_saida \"Data Saída\""
                  " from norva_ven.romaneio r, norva_ven.pedido p, norva_fin.cliente c, norva_mat.nota_saida ns"
                  " where p.sequencial_romaneio = r.sequencial_romaneio and p.codigo_cliente = c.codigo_cliente"
                  " and ns.sequencial_pedido = p.sequencial_pedido")
                  + CaixaRastreada("p.sequencial_pedido")
                  + " and ns.data_emissao between to_date('01/03/2026','dd/mm/yyyy')"
                    " and to_date('31/03/2026','dd/mm/yyyy')"
                    " group by r.sequencial_romaneio, c.codigo_cliente, c.razao_social, r.data_saida"
                    " order by r.sequencial_romaneio");
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{500, 501}));

    j.cbCliente->setChecked(true);
    Digita(j.nEditCliente, QStringLiteral("10"));
    vista = Pesquisa([&] { j.bRomaneio->click(); }, 0);
    EXPECT_TRUE(vista.sql.contains(QStringLiteral(" and p.codigo_cliente = 10 group by")));
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{500}));
    EXPECT_EQ(j.nEditRomaneio->text(), QStringLiteral("500"));
    EXPECT_EQ(j.LabelRomaneio->text(), QStringLiteral("02/03/2026 08:15:00"));
}

TEST_F(JanelaTest, WhatTheUserTypesNeverBecomesStatementText)
{
    Mostra();
    Janela &j = *m_janela;
    j.cbCliente->setChecked(true);
    j.nEditCliente->setFocus();
    // The field refuses the quote as a key; pasted text keeps only its digits.
    QTest::keyClicks(j.nEditCliente, QStringLiteral("2'0"));
    EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("20"));
    j.nEditCliente->setText(QStringLiteral("2' or '1'='1"));
    QTest::keyClick(j.nEditCliente, Qt::Key_Tab);
    for (QToolButton *botao : {j.bNotaSaida, j.bRomaneio}) {
        j.cbNotaSaida->setChecked(true);
        j.cbRomaneio->setChecked(true);
        const QString sql = Pesquisa([&] { botao->click(); }).sql;
        EXPECT_FALSE(sql.contains(QStringLiteral(" or "))) << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("codigo_cliente = 211 "))) << sql.toStdString();
        // Quotes only around the two dates and their masks, and in the shipping mode.
        EXPECT_EQ(sql.count(QLatin1Char('\'')), 10);
    }
    // Descriptions bind the value.
    EXPECT_EQ(j.LabelCliente->text(), QString());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_F(JanelaTest, PeriodEndBeforeStartOrEmptyWarnsAndAbortsSilently)
{
    Mostra();
    Janela &j = *m_janela;
    const struct {
        const char *caso;
        QDate inicio, fim;
        bool aceito;
    } casos[] = {
        {"equal dates", QDate(2026, 3, 10), QDate(2026, 3, 10), true},
        {"end one day before start", QDate(2026, 3, 10), QDate(2026, 3, 9), false},
        {"empty start", QDate(1899, 12, 30), QDate(2026, 3, 9), false},
        {"empty end", QDate(2026, 3, 10), QDate(1899, 12, 30), false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        j.AbreConsulta(*j.Q_Analitico);
        ASSERT_TRUE(j.Q_Analitico->isActive());
        j.dtInicial->setDate(caso.inicio);
        j.dtFinal->setDate(caso.fim);
        const std::size_t antes = m_mensagens.messages().size();
        if (caso.aceito) {
            j.AbreConsulta(*j.Q_Analitico);
            EXPECT_TRUE(j.Q_Analitico->isActive());
            EXPECT_EQ(m_mensagens.messages().size(), antes);
        } else {
            EXPECT_THROW(j.AbreConsulta(*j.Q_Analitico), ui::Abort);
            EXPECT_FALSE(j.Q_Analitico->isActive());
            ASSERT_EQ(m_mensagens.messages().size(), antes + 1);
            const ui::Message &aviso = m_mensagens.messages().back();
            EXPECT_EQ(aviso.text, QStringLiteral("Atenção! Data Inicial maior que Data Final!"));
            EXPECT_EQ(aviso.icon, ui::Icon::Warning);
            EXPECT_EQ(aviso.buttons, ui::Buttons(ui::Button::Ok));
        }
        j.dtInicial->setDate(QDate(2026, 3, 1));
        j.dtFinal->setDate(QDate(2026, 3, 31));
    }
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_F(JanelaTest, DeletingTheWholeDateEmptiesTheFieldAndTheRunRefusesIt)
{
    Mostra();
    Janela &j = *m_janela;
    j.dtFinal->setFocus();
    j.dtFinal->selectAll();
    QTest::keyClick(j.dtFinal, Qt::Key_Delete);
    EXPECT_EQ(j.dtFinal->date(), QDate(1899, 12, 30));
    EXPECT_EQ(j.dtFinal->text().trimmed(), QStringLiteral("/  /"));
    EXPECT_THROW(j.AbreConsulta(*j.Q_Sintetico), ui::Abort);
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Atenção! Data Inicial maior que Data Final!")});
}

// What the filters are set to in the window; -1 leaves a row's box clear.
struct Combinacao
{
    const char *caso;
    qint64 cliente, romaneio, nota, produto, etiqueta;
    int empresa;
    double codigoCliente, sequencialRomaneio, notaSaida;
    const char *codigoProduto, *numeroCaixa;
    std::vector<qint64> caixas;
};

TEST_F(JanelaTest, FiltersAreBoundOntoBothDataSetsAndZeroMeansAny)
{
    const Combinacao casos[] = {
        {"every filter off", -1, -1, -1, -1, -1, 1, 0, 0, 0, "0", "0", {11, 12, 13, 15}},
        {"every filter on at 0", 0, 0, 0, 0, 0, 1, 0, 0, 0, "0", "0", {11, 12, 13, 15}},
        {"client", 20, -1, -1, -1, -1, 1, 20, 0, 0, "0", "0", {12, 15}},
        {"load list", -1, 501, -1, -1, -1, 1, 0, 501, 0, "0", "0", {12, 13, 15}},
        {"invoice", -1, -1, 1002, -1, -1, 1, 0, 0, 1002, "0", "0", {13}},
        {"product", -1, -1, -1, 10, -1, 1, 0, 0, 0, "10", "0", {12}},
        {"label", -1, -1, -1, -1, 15, 1, 0, 0, 0, "0", "15", {15}},
        {"client and load list", 10, 501, -1, -1, -1, 1, 10, 501, 0, "0", "0", {13}},
        {"a code that does not exist", 999, -1, -1, -1, -1, 1, 999, 0, 0, "0", "0", {}},
        {"another company", -1, -1, -1, -1, -1, 2, 0, 0, 0, "0", "0", {}},
    };
    Mostra();
    Janela &j = *m_janela;
    for (const Combinacao &c : casos) {
        SCOPED_TRACE(c.caso);
        const std::pair<QCheckBox *, TNumEdit *> campos[] = {{j.cbCliente, j.nEditCliente},
                                                             {j.cbRomaneio, j.nEditRomaneio},
                                                             {j.cbNotaSaida, j.nEditNotaSaida},
                                                             {j.cbProduto, j.nEditProduto},
                                                             {j.cbEtiqueta, j.nEditEtiqueta}};
        const qint64 valores[] = {c.cliente, c.romaneio, c.nota, c.produto, c.etiqueta};
        for (std::size_t i = 0; i < std::size(campos); ++i) {
            campos[i].first->setChecked(valores[i] >= 0);
            campos[i].second->SetValue(valores[i] >= 0 ? valores[i] : 0);
        }
        // A label typed and then switched off is not used.
        if (c.etiqueta < 0) {
            j.cbEtiqueta->setChecked(true);
            j.nEditEtiqueta->SetValue(11);
            j.cbEtiqueta->setChecked(false);
        }
        j.SetEmpresaSelecionada(c.empresa);

        for (db::Query *dados : {j.Q_Analitico, j.Q_Sintetico}) {
            SCOPED_TRACE(dados->objectName().toStdString());
            j.AbreConsulta(*dados);
            ASSERT_TRUE(dados->isActive());
            const struct {
                const char *nome;
                QVariant valor;
            } esperados[] = {
                {"codigo_empresa", double(c.empresa)},
                {"data_inicial", QDate(2026, 3, 1)},
                {"data_final", QDate(2026, 3, 31)},
                {"codigo_cliente", c.codigoCliente},
                {"sequencial_romaneio", c.sequencialRomaneio},
                {"nota_saida", c.notaSaida},
                {"codigo_produto", QString::fromLatin1(c.codigoProduto)},
                {"numero_caixa", QString::fromLatin1(c.numeroCaixa)},
            };
            for (const auto &e : esperados)
                EXPECT_EQ(dados->param(QString::fromLatin1(e.nome)).value(), e.valor) << e.nome;
        }
        std::vector<qint64> caixas;
        for (j.Q_Analitico->first(); !j.Q_Analitico->eof(); j.Q_Analitico->next())
            caixas.push_back(j.Q_Analitico->fieldByName(QStringLiteral("NUMERO_CAIXA")).asInteger());
        EXPECT_EQ(caixas, c.caixas);
    }
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

}  // namespace
