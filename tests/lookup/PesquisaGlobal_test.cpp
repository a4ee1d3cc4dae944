/*
 * Exercises TF_PesquisaGlobal, where the caller sets the query's statement, WordSearch and
 * ResultField before calling Open. With WordSearch on, the typed text is bound as a LIKE pattern;
 * with it off, the search panel is hidden. Open returns the result field of the picked row, and
 * GetResults still gives that row's other fields after the query is closed. Title clicks rewrite
 * the statement's ordering, and a rewrite the database rejects is undone. Steps given to AoMostrar
 * run while the dialog is visible inside Open.
 */
#include "BancoTeste.h"

#include "lookup/C_PesquisaGlobal.h"
#include "lookup/GradePesquisa.h"
#include "lookup/ModeloConsulta.h"
#include "platform/db/localcopy.h"
#include "platform/db/query.h"

#include <QRadioButton>
#include <QTest>

namespace {

const QString sqlPalavra = QStringLiteral(
    "select codigo, razao, cidade from clientes where upper(razao) like :WordSearch");

class PesquisaGlobalTest : public BancoTeste
{
protected:
    QLineEdit* Texto() { return m_dialogo.findChild<QLineEdit*>(QStringLiteral("E_Pesquisa")); }
    TGradePesquisa* Grade() { return m_dialogo.Grade(); }
    int Linhas() { return Grade()->model()->rowCount(); }
    QVariant Celula(int linha, int coluna) { return Grade()->model()->index(linha, coluna).data(); }
    QString Padrao() { return m_dialogo.Query().param(QStringLiteral("WordSearch")).value().toString(); }

    // Has to run before Open, which takes the statement from the dialog's own query; resultado
    // counts fields from 1.
    void Prepara(const QString& sql, bool palavra, int resultado = 1)
    {
        m_dialogo.Query().setSql(sql);
        m_dialogo.WordSearch = palavra;
        m_dialogo.ResultField = resultado;
    }

    TF_PesquisaGlobal m_dialogo;
};

// Covers the pattern of each mode, then a pick, then a cancel that returns null but leaves the
// picked row available.
TEST_P(PesquisaGlobalTest, SearchBindsThePatternOfTheModeAndCancelKeepsTheLastPick)
{
    Prepara(sqlPalavra, true, 2);
    EXPECT_EQ(Texto()->text(), QStringLiteral("%"));
    AoMostrar(m_dialogo, [this] {
        EXPECT_EQ(Texto()->text(), QString());
        // The box is empty once shown, and empty text gives "%%", which lists all five clients.
        EXPECT_EQ(Padrao(), QStringLiteral("%%"));
        EXPECT_EQ(Linhas(), 5);
        const struct
        {
            const char* modo;
            const char* padrao;
            int linhas;
        } casos[] = {{"RB_Iniciado", "A%", 2}, {"RB_Finalizado", "%A", 2}, {"RB_Conteudo", "%A%", 5}};
        for (const auto& caso : casos) {
            m_dialogo.findChild<QRadioButton*>(QString::fromLatin1(caso.modo))->setChecked(true);
            // The blanks are trimmed and the letter raised, so " a " becomes A%, %A or %A%
            // according to the button.
            Digita(Texto(), QStringLiteral(" a "));
            EXPECT_EQ(Padrao(), QString::fromLatin1(caso.padrao)) << caso.modo;
            EXPECT_EQ(Linhas(), caso.linhas) << caso.modo;
        }
        // The last mode of the loop, RB_Conteudo, is still set. The single row found takes the
        // focus but is not confirmed until Return.
        Digita(Texto(), QStringLiteral("beta"));
        EXPECT_EQ(m_dialogo.focusWidget(), Grade());
        QTest::keyClick(Grade(), Qt::Key_Return);
    });
    EXPECT_EQ(m_dialogo.Open(), QVariant(QStringLiteral("BETA COMERCIO")));
    EXPECT_EQ(m_dialogo.GetResults(1), QVariant(qint64(2)));
    EXPECT_EQ(m_dialogo.GetResults(3), QVariant(QStringLiteral("Campinas")));
    // The statement has three fields and they count from 1, so 4 is the first position out of
    // range.
    EXPECT_THROW(m_dialogo.GetResults(4), std::out_of_range);
    EXPECT_FALSE(m_dialogo.Query().isActive());

    AoMostrar(m_dialogo, [this] {
        // Esc in the search area does nothing; in the grid it cancels.
        QTest::keyClick(Texto(), Qt::Key_Escape);
        EXPECT_TRUE(m_dialogo.isVisible());
        QTest::keyClick(Grade(), Qt::Key_Escape);
    });
    EXPECT_TRUE(m_dialogo.Open().isNull());
    // The cancelled Open did not overwrite the row picked before it.
    EXPECT_EQ(m_dialogo.GetResults(2), QVariant(QStringLiteral("BETA COMERCIO")));
}

// The first click replaces the caller's ordering with an ascending one, and further clicks on the
// same title alternate. The condition on codigo survives each rewrite, so the four rows stay.
TEST_P(PesquisaGlobalTest, TitleClicksToggleDescendingAndAscending)
{
    Prepara(QStringLiteral("select codigo, razao from clientes where codigo < 5\norder by codigo"), false);
    AoMostrar(m_dialogo, [this] {
        EXPECT_FALSE(Texto()->isVisible());
        // There is no pattern to bind here, so F3 must do nothing instead of reporting an error.
        QTest::keyClick(Grade(), Qt::Key_F3);
        EXPECT_TRUE(m_erros.texts().isEmpty());

        const struct
        {
            const char* fim;
            QVariant primeiro;
        } cliques[] = {
            {"order by \"razao\" ASC /* ORDER ASC */", QStringLiteral("ALFA LTDA")},
            {"order by \"razao\" DESC /* ORDER DESC */", QStringLiteral("GAMA ME")},
            {"order by \"razao\" ASC /* ORDER ASC */", QStringLiteral("ALFA LTDA")},
        };
        for (const auto& clique : cliques) {
            ClicaTitulo(Grade(), 1);
            EXPECT_TRUE(m_dialogo.Query().text().endsWith(QString::fromLatin1(clique.fim)))
                << m_dialogo.Query().text().toStdString();
            // The blank after the 5 stands where the statement had a line break before its own
            // order by.
            EXPECT_TRUE(m_dialogo.Query().text().contains(QStringLiteral(" where codigo < 5 ")));
            ASSERT_EQ(Linhas(), 4);
            EXPECT_EQ(Celula(0, 1), clique.primeiro);
        }
        m_dialogo.reject();
    });
    m_dialogo.Open();
}

// The statement runs as given, but its alias contains the letters "where" and the rewrite for the
// title click is rejected. The user gets one message, and the old text, bound pattern and row are
// back.
TEST_P(PesquisaGlobalTest, RejectedRewriteShowsErroNoFiltroAndRestoresTheStatement)
{
    const QString sql = QStringLiteral(
        "select codigo as nowhere_code, razao from clientes where upper(razao) like :WordSearch");
    Prepara(sql, true);
    AoMostrar(m_dialogo, [this, sql] {
        Digita(Texto(), QStringLiteral("alfa"));
        ASSERT_EQ(Linhas(), 1);
        ClicaTitulo(Grade(), 1);
        EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Erro no filtro!")});
        EXPECT_EQ(m_mensagens.messages().front().icon, ui::Icon::Error);
        EXPECT_EQ(m_dialogo.Query().text(), sql);
        EXPECT_EQ(Padrao(), QStringLiteral("%ALFA%"));
        EXPECT_EQ(Linhas(), 1);
        // The failure is reported through the dialog's own message alone, not as a database error
        // as well.
        EXPECT_TRUE(m_erros.texts().isEmpty());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        m_dialogo.reject();
    });
    m_dialogo.Open();
}

// OrdenaPorColuna leaves a grid alone when its data is a local copy, which has no statement to
// rewrite, and shows no message.
TEST_P(PesquisaGlobalTest, GridOverALocalCopyIsNotReordered)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(sqlClientes);
    query.open();
    db::LocalCopy copia;
    copia.copyFrom(query);
    // The model points to the copy and the grid to the model, so they are declared in this order
    // and destroyed in the reverse one.
    TModeloConsulta modelo;
    modelo.SetDataSet(&copia);
    TGradePesquisa grade(&modelo);
    OrdenaPorColuna(&grade, 1);
    EXPECT_EQ(copia.value(0, 0), QVariant(qint64(1)));
    EXPECT_TRUE(m_mensagens.texts().isEmpty());
}

VEN118_ON_EVERY_BACKEND(PesquisaGlobalTest);

} // namespace
