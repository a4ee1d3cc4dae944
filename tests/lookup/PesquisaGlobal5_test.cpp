/*
 * Exercises TF_PesquisaGlobal5, whose Open takes a statement, 1-based result and default fields,
 * an operator, a style and an ordering column, and returns the chosen value or a null one. Steps
 * given to AoMostrar run while the dialog is visible inside Open; unless a search leaves one row,
 * which confirms by itself, they have to close the dialog. A search rewrites the condition and a
 * title click rewrites the ordering, each leaving the other in place. The fixture keeps one dialog
 * per test, so what one Open leaves behind can be checked in the next.
 */
#include "BancoTeste.h"

#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/GradePesquisa.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class PesquisaGlobal5Test : public BancoTeste
{
protected:
    QLineEdit* Texto() { return m_dialogo.findChild<QLineEdit*>(QStringLiteral("E_Pesquisa")); }
    QComboBox* Campo() { return m_dialogo.findChild<QComboBox*>(QStringLiteral("CB_Campo")); }
    QComboBox* Operador() { return m_dialogo.findChild<QComboBox*>(QStringLiteral("CB_Operador")); }
    TGradePesquisa* Grade() { return m_dialogo.Grade(); }
    int Linhas() { return Grade()->model()->rowCount(); }
    QVariant Celula(int linha, int coluna) { return Grade()->model()->index(linha, coluna).data(); }

    void Busca(const QString& texto, Qt::Key tecla = Qt::Key_Return) { Digita(Texto(), texto, tecla); }
    // The wrappers hide the base class functions of the same name, hence the qualified calls;
    // unqualified, they would not accept the grid argument.
    void DuploClique(int linha) { BancoTeste::DuploClique(Grade(), linha); }
    void ClicaTitulo(int coluna) { BancoTeste::ClicaTitulo(Grade(), coluna); }

    // The defaults return the code and search by name; the operator is fixed at 3, which this
    // dialog shows as Contendo.
    QVariant Abre(const QString& sql = sqlClientes, int resultField = 1, int defaultField = 2,
                  pgStyle estilo = pgWordSearch, const QString& ordem = QString())
    {
        return m_dialogo.Open(sql, resultField, defaultField, 3, estilo, ordem);
    }

    TF_PesquisaGlobal5 m_dialogo;
};

// The steps never close the dialog: "alfa" leaves one row, and the search confirms it. By the time
// Open returns, the query is closed and the wait cursor is gone.
TEST_P(PesquisaGlobal5Test, SearchLeavingOneRowConfirmsItAtOnce)
{
    AoMostrar(m_dialogo, [this] { Busca(QStringLiteral("alfa")); });
    const QVariant escolhido = Abre();
    EXPECT_EQ(escolhido, QVariant(qint64(1)));
    EXPECT_FALSE(m_dialogo.Query().isActive());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Two rows leave the dialog open and the focus in the text box, so the user can go on typing; no
// rows send the focus to the grid.
TEST_P(PesquisaGlobal5Test, TwoRowsPutTheCursorOnTheFirstAndLeaveTheFocusWhereItWas)
{
    AoMostrar(m_dialogo, [this] {
        // Starts away from the top, so that finding row 0 current afterwards proves the search
        // moved it.
        Grade()->VaiParaLinha(3);
        Busca(QStringLiteral("AL"));
        EXPECT_TRUE(m_dialogo.isVisible());
        EXPECT_EQ(Linhas(), 2);
        EXPECT_EQ(Grade()->currentIndex().row(), 0);
        EXPECT_EQ(m_dialogo.focusWidget(), Texto());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        Busca(QStringLiteral("nothing like it"));
        EXPECT_EQ(Linhas(), 0);
        EXPECT_EQ(m_dialogo.focusWidget(), Grade());
        QTest::keyClick(Grade(), Qt::Key_Escape);
    });
    EXPECT_TRUE(Abre().isNull());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

// Default field 3 is Cidade. One of the five clients has no city, and LIKE does not match null, so
// empty text with Contendo finds 4; with = it is compared with an empty string and finds none.
TEST_P(PesquisaGlobal5Test, EmptyTextMatchesEveryNonNullValueWithContendoAndNothingWithEquals)
{
    AoMostrar(m_dialogo, [this] {
        EXPECT_EQ(Operador()->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(Campo()->currentText(), QStringLiteral("Cidade"));
        EXPECT_FALSE(m_dialogo.findChild<QToolButton*>(QStringLiteral("B_Localizar"))->isEnabled());
        // F3 runs the search even though B_Localizar is disabled while the text is empty.
        Busca(QString(), Qt::Key_F3);
        EXPECT_EQ(Linhas(), 4);
        Operador()->setCurrentText(QStringLiteral("="));
        Busca(QString(), Qt::Key_F3);
        EXPECT_EQ(Linhas(), 0);
        m_dialogo.reject();
    });
    Abre(sqlClientes, 1, 3);
}

TEST_P(PesquisaGlobal5Test, QuoteInTheSearchTextIsBoundNeverWrittenIntoTheStatement)
{
    AoMostrar(m_dialogo, [this] { Busca(QStringLiteral("d'ouro")); });
    EXPECT_EQ(Abre(), QVariant(qint64(5)));
    // The typed text is put in upper case before it is bound, so OURO is the form that would show
    // up if it were written into the statement.
    EXPECT_FALSE(m_dialogo.Query().text().contains(QStringLiteral("OURO")));
    EXPECT_EQ(m_dialogo.Query().sql().at(4),
              QStringLiteral("WHERE Upper(\"Razão Social\") LIKE :ValorPesquisa"));
}

// A server's Upper, as the firm's database's, also changes accented letters: there the typed
// "ação" meets "AÇÃO" and finds nothing, where SQLite's Upper leaves them as they are.
TEST_P(PesquisaGlobal5Test, AccentedLettersStayAsTypedWithMaiusculas)
{
    // Only plain letters are raised, so "ação" is bound as "%AçãO%". On SQLite that leaves client
    // 4 alone and the dialog confirms it; on the server nothing matches, so the steps have to
    // close the dialog.
    const bool servidor = GetParam() == testsupport::Backend::PostgreSQL;
    AoMostrar(m_dialogo, [this, servidor] {
        Busca(QStringLiteral("ação"));
        if (servidor) {
            EXPECT_EQ(Linhas(), 0);
            m_dialogo.reject();
        }
    });
    EXPECT_EQ(Abre(), servidor ? QVariant() : QVariant(qint64(4)));
    EXPECT_EQ(m_dialogo.Query().param(QStringLiteral("ValorPesquisa")).value(),
              QVariant(QStringLiteral("%AçãO%")));
}

// Iniciado with "A" finds clients 1 and 4. Ordering by city puts 4 first, a second click on the
// title does not reverse that, and repeating the search keeps it.
TEST_P(PesquisaGlobal5Test, TitleClickKeepsTheConditionAndASearchKeepsTheOrder)
{
    AoMostrar(m_dialogo, [this] {
        Operador()->setCurrentText(QStringLiteral("Iniciado"));
        Busca(QStringLiteral("A"));
        ASSERT_EQ(Linhas(), 2);
        EXPECT_EQ(Celula(0, 0), QVariant(qint64(1)));

        ClicaTitulo(2);
        ASSERT_EQ(Linhas(), 2);
        EXPECT_EQ(Celula(0, 0), QVariant(qint64(4)));
        ClicaTitulo(2);
        EXPECT_EQ(Celula(0, 0), QVariant(qint64(4)));

        Busca(QStringLiteral("A"));
        ASSERT_EQ(Linhas(), 2);
        EXPECT_EQ(Celula(0, 0), QVariant(qint64(4)));
        EXPECT_EQ(
            m_dialogo.Query().sql().mid(3),
            QStringList({QStringLiteral("/* Clausula WHERE */"),
                         QStringLiteral("WHERE Upper(\"Razão Social\") LIKE :ValorPesquisa"),
                         QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"Cidade\"")}));
        QTest::keyClick(Grade(), Qt::Key_Return);
    });
    EXPECT_EQ(Abre(), QVariant(qint64(4)));
}

// ROWID is hidden from the user but still counts for the caller: result field 2 is Código and
// default field 3 is Razão Social, while the chooser offers just those two.
TEST_P(PesquisaGlobal5Test, RowIdIsHiddenFromGridAndChooserButCounted)
{
    const QString sql = QStringLiteral(
        "select codigo as ROWID, codigo as \"Código\", razao as \"Razão Social\" from clientes");
    AoMostrar(m_dialogo, [this] {
        EXPECT_TRUE(Grade()->isColumnHidden(0));
        EXPECT_FALSE(Grade()->isColumnHidden(1));
        EXPECT_EQ(Campo()->count(), 2);
        EXPECT_EQ(Campo()->currentText(), QStringLiteral("Razão Social"));
        Grade()->VaiParaLinha(1);
        DuploClique(1);
    });
    EXPECT_EQ(m_dialogo.Open(sql, 2, 3, 3, pgWordSearch, QString()), QVariant(qint64(2)));
}

TEST_P(PesquisaGlobal5Test, ColumnsFitTitlesAndValuesTheLastTextColumnTakesTheRestNumbersAlignRight)
{
    // A long name makes the text column need more room than its title, so sizing by titles alone
    // would fail.
    Executa(QStringLiteral("insert into clientes (codigo, razao, cidade, ativo)"
                           " values (98, 'Policlínica e Hospital Regional do Vale', 'Itajaí', 1)"));
    struct Caso
    {
        // ultimaTexto is the 0-based grid column expected to take the spare width: 1 for code and
        // name, 2 once the city follows.
        QString sql;
        int ultimaTexto;
    };
    const Caso casos[] = {
        {QStringLiteral("select codigo as \"Código\", razao as \"Razão Social\" from clientes"), 1},
        {sqlClientes, 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.sql.toStdString());
        AoMostrar(m_dialogo, [&] {
            QHeaderView* titulos = Grade()->horizontalHeader();
            const QFontMetrics letras = Grade()->fontMetrics();
            int ocupada = 0;
            for (int coluna = 0; coluna < Grade()->model()->columnCount(); ++coluna) {
                const int largura = Grade()->columnWidth(coluna);
                ocupada += largura;
                // Each column must hold its title and, with some margin, its widest value.
                EXPECT_GE(largura, titulos->sectionSizeHint(coluna)) << coluna;
                for (int linha = 0; linha < Linhas(); ++linha)
                    EXPECT_GT(largura, letras.horizontalAdvance(Celula(linha, coluna).toString()))
                        << coluna << " " << Celula(linha, coluna).toString().toStdString();
                const Qt::Alignment alinhamento(
                    Grade()->model()->index(0, coluna).data(Qt::TextAlignmentRole).toInt());
                EXPECT_EQ(bool(alinhamento & Qt::AlignRight), coluna == 0) << coluna;
            }
            // The widths must add up to the viewport exactly, leaving neither an empty strip nor a
            // horizontal scroll.
            EXPECT_EQ(ocupada, Grade()->viewport()->width()) << "the last text column takes the rest";
            EXPECT_GT(Grade()->columnWidth(caso.ultimaTexto), titulos->sectionSizeHint(caso.ultimaTexto));
            m_dialogo.reject();
        });
        Abre(caso.sql);
    }
}

// With the search panel hidden, the grid has the focus and F3 leaves the five rows alone. The
// caller's descending codes would put client 5 first; ordering by name puts ALFA LTDA there, and
// Return picks it.
TEST_P(PesquisaGlobal5Test, SingleStyleHidesThePanelAndF3DoesNothing)
{
    AoMostrar(m_dialogo, [this] {
        EXPECT_FALSE(Texto()->isVisible());
        EXPECT_EQ(m_dialogo.focusWidget(), Grade());
        QTest::keyClick(Grade(), Qt::Key_F3);
        EXPECT_EQ(Linhas(), 5);
        QTest::keyClick(Grade(), Qt::Key_Return);
    });
    // The caller's own ordering is outdone by the ordering column, its blanks removed.
    const QString sql = sqlClientes + QStringLiteral(" order by codigo desc");
    EXPECT_EQ(Abre(sql, 2, 2, pgSingle, QStringLiteral(" Razão Social ")),
              QVariant(QStringLiteral("ALFA LTDA")));
    EXPECT_EQ(m_dialogo.Query().sql().last(), QStringLiteral("ORDER BY \"Razão Social\""));
}

// The statement runs before the dialog is shown, so the exception reaches the caller and no steps
// are needed.
TEST_P(PesquisaGlobal5Test, RejectedStatementFailsBeforeTheWindowShows)
{
    EXPECT_THROW(Abre(QStringLiteral("select nothing from nowhere")), std::exception);
    EXPECT_FALSE(m_dialogo.isVisible());
}

// The text comes back selected, so typing replaces it, but it is not applied: the second Open
// lists all five rows instead of the two that "AL" finds.
TEST_P(PesquisaGlobal5Test, SearchTextAndCaseSurviveTheNextCall)
{
    AoMostrar(m_dialogo, [this] {
        Busca(QStringLiteral("AL"));
        m_dialogo.reject();
    });
    EXPECT_TRUE(Abre().isNull());
    // The host's own loop runs between two calls.
    QCoreApplication::processEvents();
    AoMostrar(m_dialogo, [this] {
        EXPECT_EQ(Texto()->text(), QStringLiteral("AL"));
        EXPECT_EQ(Texto()->selectedText(), QStringLiteral("AL"));
        EXPECT_EQ(Linhas(), 5);
        m_dialogo.reject();
    });
    Abre();
}

VEN118_ON_EVERY_BACKEND(PesquisaGlobal5Test);

} // namespace
