/*
 * Exercises TF_PesquisaGlobal5Report, a lookup that returns the chosen codes as an optional list
 * of strings: no value when cancelled, an empty list when confirmed with nothing marked. Input
 * goes in through parametrosPesquisa, which Prepara fills and Open resets, so Prepara is needed
 * before every Open that should find a statement. The steps given to AoMostrar run while the
 * dialog is visible inside Open. Grid column 0 is kept for the marks and the data columns start at
 * 1, whether or not marking is enabled.
 */
#include "BancoTeste.h"

#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup/GradePesquisa.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QColor>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

namespace {

// SEL supplies the mark column, and its constant 0 makes every freshly loaded row start unmarked.
const QString sqlMarcas = QStringLiteral(
    "select 0 as SEL, codigo as \"Código\", razao as \"Razão Social\" from clientes");
// Without SEL the data still starts at grid column 1, which puts ativo at column 3.
const QString sqlAtivos = QStringLiteral(
    "select codigo as \"Código\", razao as \"Razão Social\", ativo from clientes");

class PesquisaGlobal5ReportTest : public BancoTeste
{
protected:
    TGradePesquisa* Grade() { return m_dialogo.Grade(); }
    QAbstractItemModel* Modelo() { return Grade()->model(); }
    int Linhas() { return Modelo()->rowCount(); }
    QCheckBox* Caixa(const char* nome) { return m_dialogo.findChild<QCheckBox*>(QString::fromLatin1(nome)); }
    void Clica(const char* nome) { m_dialogo.findChild<QToolButton*>(QString::fromLatin1(nome))->click(); }

    // Marks of every row, as 0 and 1.
    QString Marcas()
    {
        QString marcas;
        // Rows are read from top to bottom, so marks on rows 0 and 3 of five give "10010".
        for (int linha = 0; linha < Linhas(); ++linha)
            marcas += Modelo()->index(linha, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? u'1' : u'0';
        return marcas;
    }

    // Sets the check state through the model, without moving the current row; it can mark a row
    // but not unmark it.
    void Marca(int linha) { Modelo()->setData(Modelo()->index(linha, 0), Qt::Checked, Qt::CheckStateRole); }

    void Prepara(const QString& sql, bool multi)
    {
        m_dialogo.parametrosPesquisa.Sql = sql;
        m_dialogo.parametrosPesquisa.utilizaMultiplasSelecao = multi;
    }

    TF_PesquisaGlobal5Report m_dialogo;
};

// The steps are empty because the dialog closes by itself when its first load gives one row. The
// code 3 comes back although its mark is 0, and the parameters and the query are already reset
// when Open returns.
TEST_P(PesquisaGlobal5ReportTest, OneRowIsReturnedAtOnceEvenUnmarked)
{
    Prepara(sqlMarcas + QStringLiteral(" where codigo = 3"), true);
    AoMostrar(m_dialogo, [] {});
    EXPECT_EQ(m_dialogo.Open(), QStringList{QStringLiteral("3")});
    EXPECT_TRUE(m_dialogo.parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(m_dialogo.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_FALSE(m_dialogo.Query().isActive());
}

// Return on the grid confirms, so the optional holds a value even though no row is marked; callers
// must tell this apart from a cancel.
TEST_P(PesquisaGlobal5ReportTest, NoMarkGivesAnEmptyListNotNothing)
{
    Prepara(sqlMarcas, true);
    AoMostrar(m_dialogo, [this] {
        EXPECT_EQ(Linhas(), 5);
        EXPECT_EQ(m_dialogo.focusWidget()->objectName(), QStringLiteral("E_Pesquisa"));
        QTest::keyClick(Grade(), Qt::Key_Return);
    });
    const std::optional<QStringList> escolhidos = m_dialogo.Open();
    ASSERT_TRUE(escolhidos.has_value());
    EXPECT_TRUE(escolhidos->isEmpty());
}

TEST_P(PesquisaGlobal5ReportTest, DoubleClickAddsItsRowToTheMarkedOnesAndNothingIsWrittenBack)
{
    Prepara(sqlMarcas, true);
    AoMostrar(m_dialogo, [this] {
        EXPECT_FALSE(Grade()->isColumnHidden(0));
        EXPECT_EQ(Modelo()->headerData(0, Qt::Horizontal).toString(), QString());
        EXPECT_EQ(Grade()->columnWidth(0), 41);
        // The statement fills columns 0 to 2, so column 3 is the first unused position and stays
        // hidden.
        EXPECT_TRUE(Grade()->isColumnHidden(3));
        Marca(1);
        // Row 3 holds client 4 and was not marked; the double click adds it to the marked row 1,
        // client 2, giving "2" and "4" in row order.
        DuploClique(Grade(), 3);
    });
    EXPECT_EQ(m_dialogo.Open(), QStringList({QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

// Checks that the bulk buttons act on every row without moving the current one, and that F3
// reloads the rows and so drops the marks.
TEST_P(PesquisaGlobal5ReportTest, InvertTwiceGivesBackTheMarksAndASearchForgetsThem)
{
    Prepara(sqlMarcas, true);
    AoMostrar(m_dialogo, [this] {
        Marca(0);
        Marca(3);
        Grade()->VaiParaLinha(2);
        Clica("B_InverterSelecao");
        // Marks on rows 0 and 3 read "10010"; inverted they read "01101".
        EXPECT_EQ(Marcas(), QStringLiteral("01101"));
        EXPECT_EQ(Grade()->LinhaAtual(), 2);
        Clica("B_InverterSelecao");
        EXPECT_EQ(Marcas(), QStringLiteral("10010"));
        Clica("B_SelecionarTodos");
        EXPECT_EQ(Marcas(), QStringLiteral("11111"));
        Clica("B_DesmarcarTodos");
        EXPECT_EQ(Marcas(), QStringLiteral("00000"));
        Marca(4);
        QTest::keyClick(Grade(), Qt::Key_F3);
        EXPECT_EQ(Marcas(), QStringLiteral("00000"));
        QTest::keyClick(Grade(), Qt::Key_Escape);
    });
    EXPECT_FALSE(m_dialogo.Open().has_value());
}

// The two boxes form the filter: Ativos alone adds ATIVO = 1 and gives 3 rows, both together drop
// the condition and give 5, and Inativos alone gives 2. Clearing the last box is refused with a
// message, and the rows shown stay as they were.
TEST_P(PesquisaGlobal5ReportTest, ActiveFilterFollowsTheCheckBoxesAndInactiveRowsAreRed)
{
    Prepara(sqlAtivos, false);
    AoMostrar(m_dialogo, [this] {
        EXPECT_TRUE(Caixa("CK_Ativos")->isVisible());
        EXPECT_EQ(m_dialogo.Query().sql().last(), QStringLiteral(" AND ATIVO = 1 "));
        EXPECT_EQ(Linhas(), 3);
        // Marking is off, so column 0 is hidden; ativo at column 3 is hidden too, since it serves
        // the filter and the row colour.
        EXPECT_TRUE(Grade()->isColumnHidden(0));
        EXPECT_FALSE(Grade()->isColumnHidden(2));
        EXPECT_TRUE(Grade()->isColumnHidden(3));
        EXPECT_TRUE(Grade()->isColumnHidden(10));
        EXPECT_EQ(Grade()->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        EXPECT_EQ(Grade()->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(10, 36, 106));

        QTest::mouseClick(Caixa("CK_Inativos"), Qt::LeftButton);
        ASSERT_EQ(Linhas(), 5);
        EXPECT_EQ(m_dialogo.Query().sql().last(), QString());
        EXPECT_EQ(Modelo()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        // Row 2 is an inactive client, so its text is red, while the active row 0 stays black.
        EXPECT_EQ(Modelo()->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));

        QTest::mouseClick(Caixa("CK_Ativos"), Qt::LeftButton);
        ASSERT_EQ(Linhas(), 2);
        QTest::mouseClick(Caixa("CK_Inativos"), Qt::LeftButton);
        EXPECT_EQ(m_mensagens.texts(),
                  QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
        EXPECT_EQ(m_mensagens.messages().front().icon, ui::Icon::Information);
        EXPECT_EQ(Linhas(), 2);
        // Only inactive clients are listed by now, so row 1 is client 5.
        DuploClique(Grade(), 1);
    });
    EXPECT_EQ(m_dialogo.Open(), QStringList{QStringLiteral("5")});
}

TEST_P(PesquisaGlobal5ReportTest, TabGoesFromTheTypedValueToTheActiveBoxesThenToTheCaseChoice)
{
    QStringList ordem;
    QWidget* controle = m_dialogo.findChild<QWidget*>(QStringLiteral("E_Pesquisa"));
    // Widgets that Tab skips are passed over. The focus chain is a ring, so the walk never meets a
    // null pointer.
    while (ordem.size() < 3) {
        controle = controle->nextInFocusChain();
        if (controle->focusPolicy() & Qt::TabFocus)
            ordem << controle->objectName();
    }
    EXPECT_EQ(ordem, (QStringList{"CK_Ativos", "CK_Inativos", "RB_Maiusculas"}));
}

// The letters ATIVO inside the literal 'INATIVOS' are enough to turn the filter on. The table has
// an ativo column, but the statement does not select it, and the added condition fails: one error,
// no rows, and the wait cursor given back.
TEST_P(PesquisaGlobal5ReportTest, InativoInTheTextTurnsTheFilterOnAndAStatementWithoutTheColumnFails)
{
    Prepara(QStringLiteral("select codigo, razao from clientes where razao <> 'INATIVOS'"), false);
    AoMostrar(m_dialogo, [this] {
        EXPECT_TRUE(Caixa("CK_Ativos")->isVisible());
        // Read while the dialog is open, because Open clears the parameters before it returns.
        EXPECT_EQ(m_dialogo.parametrosPesquisa.nomeCampoAtivo, QStringLiteral("ATIVO"));
        ASSERT_EQ(m_erros.texts().size(), 1);
        EXPECT_TRUE(m_erros.texts().front().contains(QStringLiteral("ATIVO")))
            << m_erros.texts().front().toStdString();
        EXPECT_EQ(Linhas(), 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QTest::keyClick(Grade(), Qt::Key_Escape);
    });
    EXPECT_FALSE(m_dialogo.Open().has_value());
}

// With four data columns, at positions 1 to 4, column 1 is no longer stretched as it is with two
// visible ones.
TEST_P(PesquisaGlobal5ReportTest, FourDataColumnsAreSizedToTheirContent)
{
    Prepara(QStringLiteral("select codigo, razao, cidade, codigo * 10 as dez from clientes"), false);
    AoMostrar(m_dialogo, [this] {
        EXPECT_FALSE(Caixa("CK_Ativos")->isVisible());
        EXPECT_EQ(Grade()->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        EXPECT_FALSE(Grade()->isColumnHidden(4));
        EXPECT_TRUE(Grade()->isColumnHidden(5));
        EXPECT_GE(Grade()->columnWidth(1), 50);
        m_dialogo.reject();
    });
    EXPECT_FALSE(m_dialogo.Open().has_value());
}

// When Open cannot load its statement it returns no value, shows neither window nor message and
// still resets the parameters. The first, cancelled call shows that a normal Open resets them as
// well.
TEST_P(PesquisaGlobal5ReportTest, FailuresOfOpenAreAbsorbedSilently)
{
    Prepara(sqlMarcas, true);
    AoMostrar(m_dialogo, [this] { QTest::keyClick(Grade(), Qt::Key_Escape); });
    EXPECT_FALSE(m_dialogo.Open().has_value());
    EXPECT_TRUE(m_dialogo.parametrosPesquisa.Sql.isEmpty());

    // The parameters were reset: an empty statement, which the database rejects.
    EXPECT_FALSE(m_dialogo.Open().has_value());
    // More columns than the grid has positions.
    Prepara(QStringLiteral("select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k"), false);
    EXPECT_FALSE(m_dialogo.Open().has_value());
    EXPECT_EQ(m_dialogo.parametrosPesquisa.Sql, QString());
    EXPECT_FALSE(m_dialogo.isVisible());
    EXPECT_TRUE(m_mensagens.texts().isEmpty());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

VEN118_ON_EVERY_BACKEND(PesquisaGlobal5ReportTest);

} // namespace
