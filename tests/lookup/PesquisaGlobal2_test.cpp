/*
 * Drives the TF_PesquisaGlobal2 dialog with simulated keys and clicks on each test backend and
 * checks what Open returns. Open does not come back until the dialog closes, so a test first gives
 * AoMostrar the steps to run once the dialog is visible and then calls Open; the steps must end by
 * closing the dialog. Controls are found by object name, so a renamed control turns up here as a
 * null pointer.
 */
#include "BancoTeste.h"

#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/GradePesquisa.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QTest>

namespace {

class PesquisaGlobal2Test : public BancoTeste
{
protected:
    QLineEdit* Texto() { return m_dialogo.findChild<QLineEdit*>(QStringLiteral("E_Pesquisa")); }
    QComboBox* Operador() { return m_dialogo.findChild<QComboBox*>(QStringLiteral("CB_Operador")); }
    TGradePesquisa* Grade() { return m_dialogo.Grade(); }
    int Linhas() { return Grade()->model()->rowCount(); }
    QVariant Celula(int linha, int coluna) { return Grade()->model()->index(linha, coluna).data(); }

    TF_PesquisaGlobal2 m_dialogo;
};

// Operator 3 selects Finalizado, so "ltda" is matched at the end of the name and leaves one row.
// That row only receives the focus; Return on the grid is what confirms it. Fields count from 1,
// so result field 2 gives the name.
TEST_P(PesquisaGlobal2Test, OperatorThreeIsFinalizadoAndOneRowDoesNotConfirm)
{
    AoMostrar(m_dialogo, [this] {
        EXPECT_EQ(Operador()->currentText(), QStringLiteral("Finalizado"));
        EXPECT_EQ(m_dialogo.focusWidget(), Texto());
        Digita(Texto(), QStringLiteral("ltda"));
        EXPECT_TRUE(m_dialogo.isVisible());
        EXPECT_EQ(Linhas(), 1);
        EXPECT_EQ(m_dialogo.focusWidget(), Grade());
        QTest::keyClick(Grade(), Qt::Key_Return);
    });
    EXPECT_EQ(m_dialogo.Open(sqlClientes, 2, 2, 3, pgWordSearch), QVariant(QStringLiteral("ALFA LTDA")));
}

TEST_P(PesquisaGlobal2Test, EnterOnTheOperatorListSearchesAndTitleClickOrdersAscendingOnly)
{
    AoMostrar(m_dialogo, [this] {
        Operador()->setCurrentText(QStringLiteral("Contendo"));
        Texto()->setText(QStringLiteral("a"));
        // Return has to arrive while the operator list holds the focus; the focus landing on the
        // grid shows that the search ran from there.
        Operador()->setFocus();
        QTest::keyClick(Operador(), Qt::Key_Return);
        EXPECT_EQ(m_dialogo.focusWidget(), Grade());
        ASSERT_EQ(Linhas(), 5);

        // A server, as the firm's database, orders a null city last; SQLite first.
        const bool servidor = GetParam() == testsupport::Backend::PostgreSQL;
        // Of the five rows, nulls last puts Belém on row 0 and the null on row 4; nulls first puts
        // the null on row 0 and Belém on row 1.
        const int belem = servidor ? 0 : 1;
        ClicaTitulo(Grade(), 2);
        EXPECT_EQ(Celula(servidor ? 4 : 0, 2), QVariant());
        EXPECT_EQ(Celula(belem, 2), QVariant(QStringLiteral("Belém")));
        ClicaTitulo(Grade(), 2);
        EXPECT_EQ(Celula(belem, 2), QVariant(QStringLiteral("Belém")));
        EXPECT_EQ(m_dialogo.Query().sql().last(), QStringLiteral("ORDER BY \"Cidade\""));

        m_dialogo.findChild<QComboBox*>(QStringLiteral("CB_Campo"))->setCurrentText(QStringLiteral("Cidade"));
        Operador()->setCurrentText(QStringLiteral("="));
        Texto()->setText(QStringLiteral("santos"));
        QTest::keyClick(Texto(), Qt::Key_Return);
        ASSERT_EQ(Linhas(), 2);
        // The new search replaces the condition but keeps the order chosen by the title click.
        EXPECT_EQ(m_dialogo.Query().sql().last(), QStringLiteral("ORDER BY \"Cidade\""));
        QTest::keyClick(Grade(), Qt::Key_Escape);
    });
    EXPECT_TRUE(m_dialogo.Open(sqlClientes, 1, 2, 1, pgWordSearch).isNull());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_P(PesquisaGlobal2Test, SingleStyleHidesThePanel)
{
    AoMostrar(m_dialogo, [this] {
        EXPECT_FALSE(Texto()->isVisible());
        QTest::keyClick(Grade(), Qt::Key_F3);
        EXPECT_EQ(Linhas(), 5);
        // Down goes from the first row to the second, client 2, which Return picks.
        QTest::keyClick(Grade(), Qt::Key_Down);
        QTest::keyClick(Grade(), Qt::Key_Return);
    });
    EXPECT_EQ(m_dialogo.Open(sqlClientes, 1, 2, 3, pgSingle), QVariant(qint64(2)));
}

VEN118_ON_EVERY_BACKEND(PesquisaGlobal2Test);

} // namespace
