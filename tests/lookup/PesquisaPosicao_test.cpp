#include "BancoTeste.h"

#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

class PesquisaPosicaoTest : public BancoTeste
{
protected:
    // Where dialogo stands once opened by abre over a window at dono, made the active one.
    static QRect Aberta(QDialog& dialogo, const QRect& dono, const std::function<void()>& abre)
    {
        QWidget janela;
        janela.setGeometry(dono);
        janela.show();
        QApplication::setActiveWindow(&janela);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
        QRect onde;
        AoMostrar(dialogo, [&] {
            // The multi-select lookup's first search is queued as it shows.
            QTest::qWait(50);
            onde = dialogo.frameGeometry();
            dialogo.reject();
        });
        abre();
        return onde;
    }
};

// Every generation opens centred over the window that opened it; near the screen's edge it
// stays whole on the screen.
TEST_P(PesquisaPosicaoTest, EachLookupOpensCentredOverTheWindowThatOpenedIt)
{
    TF_PesquisaGlobal geracao1;
    TF_PesquisaGlobal2 geracao2;
    TF_PesquisaGlobal5 geracao5;
    TF_PesquisaGlobal5Report relatorio;
    const struct
    {
        const char* nome;
        QDialog& dialogo;
        std::function<void()> abre;
    } geracoes[] = {
        {"generation 1", geracao1,
         [&] {
             geracao1.Query().setSql(sqlClientes);
             geracao1.Open();
         }},
        {"generation 2", geracao2, [&] { geracao2.Open(sqlClientes, 2, 2, 3, pgWordSearch); }},
        {"generation 5", geracao5, [&] { geracao5.Open(sqlClientes, 2, 2, 3, pgWordSearch, QString()); }},
        {"multi-select", relatorio,
         [&] {
             relatorio.parametrosPesquisa.Sql = QStringLiteral(
                 "select codigo as \"Código\", razao as \"Razão Social\", ativo from clientes");
             relatorio.Open();
         }},
    };
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    // Off the screen's centre, where a window without an owner would go.
    const QRect meio(tela.center() - QPoint(110, 40), QSize(300, 200));
    const QRect canto(tela.topLeft() + QPoint(10, 10), QSize(200, 150));
    for (const auto& g : geracoes) {
        SCOPED_TRACE(g.nome);
        const QRect sobreOMeio = Aberta(g.dialogo, meio, g.abre);
        ASSERT_FALSE(sobreOMeio.isEmpty());
        // Centres of rectangles of odd and even sizes differ by rounding.
        EXPECT_LE((sobreOMeio.center() - meio.center()).manhattanLength(), 4)
            << sobreOMeio.center().x() << "," << sobreOMeio.center().y();
        const QRect noCanto = Aberta(g.dialogo, canto, g.abre);
        EXPECT_TRUE(tela.contains(noCanto)) << noCanto.x() << "," << noCanto.y();
        EXPECT_EQ(noCanto.topLeft(), tela.topLeft()) << "pushed back onto the screen";
        EXPECT_TRUE(m_erros.texts().isEmpty()) << m_erros.texts().join('\n').toStdString();
    }
}

VEN118_ON_EVERY_BACKEND(PesquisaPosicaoTest);

} // namespace
