/*
 * Tests the ERP's error window end to end: an exception handed to Translate, the look-ups this
 * starts in the database, and what the user then sees, copies or closes. Translate blocks while
 * its window is open, so each test first queues a script that acts on the window and checks the
 * results after the call returns. Ordinary errors are shown with the database's message, while
 * errors carrying the accounting tag open a list of inconsistencies that is cleared afterwards.
 * The last groups break the connection or single statements and require that the original error
 * still reaches the user.
 */
#include "BancoErro.h"

#include "data/StatementCatalogue.h"
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/connection.h"
#include "platform/db/testing/scriptedfaults.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include <stdexcept>

namespace {

class ErroTest : public BancoErro
{
protected:
    void SetUp() override
    {
        BancoErro::SetUp();
        // Made after the base has built the module and destroyed before it in TearDown, so the
        // module is there for the window's whole life.
        m_erro = std::make_unique<TF_Erro>();
    }
    void TearDown() override
    {
        m_erro.reset();
        BancoErro::TearDown();
    }

    // Handles error text as the hook, noting what the window showed before closing it by "&OK".
    void Trata(const QString& texto)
    {
        // The script is queued before Translate, which returns only once the window is closed. The
        // memo is read inside it to catch the text as displayed. If no window shows, the script
        // stays queued and the next window gets it.
        m_janelas->Quando([this](QDialog& janela) {
            m_exibida = m_erro->Memo1->toPlainText();
            janela.findChild<QPushButton*>(QStringLiteral("B_OK"))->click();
        });
        EXPECT_NO_THROW(m_erro->Translate(nullptr, std::runtime_error(texto.toStdString())));
    }

    std::unique_ptr<TF_Erro> m_erro;
    QString m_exibida;
};

// The upper-case tag "CTB_ONLINE:" sends an error down the accounting path; a test below shows
// that the lower-case form does not.
const QString kInconsistencia = QStringLiteral("ORA-20100: CTB_ONLINE: documento sem conta contábil\n"
                                               "ORA-06512: at \"NORVA_FIS.PKG_CTB\", line 12");

TEST_P(ErroTest, ShowsTheDatabaseMessageAndKeepsTheRawText)
{
    const struct
    {
        const char* erro;
        const char* mensagem;
    } casos[] = {
        {"ORA-00001: unique constraint (NORVA_VEN.PK_CAIXA) violated", "Registro já cadastrado."},
        {"ORA-12899: value too large for column \"NORVA_VEN\".\"CAIXA\".\"LOTE\" (actual: 31, maximum: 30)",
         "O valor informado é maior do que o campo permite."},
        {"ORA-01031: insufficient privileges\nORA-06512: at line 1",
         "Você não tem permissão para esta operação.\nFale com o administrador."},
        {"ORA-20001: Cliente bloqueado para faturamento\nORA-06512: at line 3",
         "Cliente bloqueado para faturamento"},
    };
    for (const auto& caso : casos) {
        const QString erro = QString::fromUtf8(caso.erro);
        Trata(erro);
        EXPECT_EQ(m_exibida, QString::fromUtf8(caso.mensagem)) << caso.erro;
        // The technical text keeps everything the display drops, code and call stack included.
        EXPECT_EQ(m_erro->sMensagemTecnica, erro);
    }
    // One window for each case, and none of the errors fell back to a message box.
    EXPECT_EQ(m_janelas->Mostradas().size(), int(std::size(casos)));
    EXPECT_TRUE(m_caixas.messages().empty());
}

TEST_P(ErroTest, WindowIsBorderlessWithTheMessageBoxAndOk)
{
    EXPECT_TRUE(m_erro->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(m_erro->size(), QSize(479, 208));
    EXPECT_EQ(m_erro->windowTitle(), QStringLiteral("Mensagem"));
    EXPECT_EQ(m_erro->Memo1->geometry(), QRect(159, 71, 305, 90));
    EXPECT_TRUE(m_erro->Memo1->isReadOnly());
    EXPECT_EQ(m_erro->B_OK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(m_erro->B_OK->geometry(), QRect(270, 169, 100, 25));
    // The button takes no focus, so the keyboard stays with the memo; the next test relies on
    // that.
    EXPECT_EQ(m_erro->B_OK->focusPolicy(), Qt::NoFocus);
    QStringList entradas;
    for (QAction* acao : m_erro->PopupMenu1->actions())
        entradas << acao->text();
    EXPECT_EQ(entradas,
              (QStringList{QStringLiteral("Copiar informações técnicas"), QStringLiteral("Fechar")}));
}

TEST_P(ErroTest, EnterClosesTheWindowAsSoonAsItShows)
{
    bool focoNoMemo = false;
    bool abertaDepoisDoEsc = false;
    m_janelas->Quando([&](QDialog& janela) {
        focoNoMemo = janela.focusWidget() == m_erro->Memo1;
        // Escape would normally reject a QDialog. This window has to ignore it, so its visibility
        // is noted before Enter is sent.
        QTest::keyClick(m_erro->Memo1, Qt::Key_Escape);
        abertaDepoisDoEsc = janela.isVisible();
        QTest::keyClick(m_erro->Memo1, Qt::Key_Return);
        EXPECT_FALSE(janela.isVisible()) << "Enter left the window open";
        // Closes the window if Enter did not, so that a failure is reported at once instead of
        // after the script's ten-second limit.
        if (janela.isVisible())
            janela.done(QDialog::Accepted);
    });
    m_erro->Translate(nullptr, std::runtime_error("ORA-00001: unique constraint violated"));
    EXPECT_TRUE(focoNoMemo);
    EXPECT_TRUE(abertaDepoisDoEsc) << "only OK and Fechar close the window";
    EXPECT_EQ(m_erro->result(), QDialog::Accepted);
}

TEST_P(ErroTest, FecharClosesTheWindow)
{
    m_janelas->Quando([this](QDialog& janela) {
        m_erro->Fechar1->trigger();
        EXPECT_FALSE(janela.isVisible());
    });
    m_erro->Translate(nullptr, std::runtime_error("ORA-00001: unique constraint violated"));
    EXPECT_EQ(m_janelas->Mostradas(), QStringList{QStringLiteral("F_Erro")});
}

TEST_P(ErroTest, CopyGivesFiveLinesEndedByCrLf)
{
    const QString erro = QStringLiteral("ORA-01031: insufficient privileges\nORA-06512: at line 1");
    // The copy is made while the window is open; the script then closes it by itself, as copying
    // is not expected to.
    m_janelas->Quando([this](QDialog& janela) {
        m_erro->CopiarInformacoesTecnicas1->trigger();
        janela.done(QDialog::Accepted);
    });
    m_erro->Translate(nullptr, std::runtime_error(erro.toStdString()));
    // The line break inside the displayed message is turned into CR LF, while the one inside the
    // technical text stays a bare line feed, exactly as the error carried it.
    EXPECT_EQ(m_areaTransferencia.text(),
              QStringLiteral("****** Mensagem Exibida ******\r\n"
                             "Você não tem permissão para esta operação.\r\nFale com o administrador.\r\n"
                             "\r\n"
                             "****** Mensagem Técnica ******\r\n")
                  + erro + QStringLiteral("\r\n"));
}

TEST_P(ErroTest, SecondErrorReplacesMessageAndTechnicalText)
{
    Trata(QStringLiteral("ORA-01031: insufficient privileges"));
    Trata(QStringLiteral("ORA-00001: unique constraint violated"));
    EXPECT_EQ(m_erro->Memo1->toPlainText(), QStringLiteral("Registro já cadastrado."));
    EXPECT_EQ(m_erro->sMensagemTecnica, QStringLiteral("ORA-00001: unique constraint violated"));
    // Opened by exec() without a new error, the window works on what the last error left in it.
    // The copy must therefore hold nothing of the first one, neither its raw text nor its message.
    m_janelas->Quando([this](QDialog& janela) {
        m_erro->CopiarInformacoesTecnicas1->trigger();
        janela.done(QDialog::Accepted);
    });
    m_erro->exec();
    EXPECT_FALSE(m_areaTransferencia.text().contains(QStringLiteral("privileges")));
    EXPECT_FALSE(m_areaTransferencia.text().contains(QStringLiteral("permissão")));
}

TEST_P(ErroTest, EmptyMessageFromTheDatabaseShowsAnEmptyBox)
{
    Trata(QString());
    EXPECT_EQ(m_exibida, QString());
    EXPECT_EQ(m_erro->sMensagemTecnica, QString());
}

TEST_P(ErroTest, AccountingErrorListsTheInconsistenciesThenClearsThem)
{
    // Added to the session's list only; nothing is in the table until the accounting error makes
    // the module record them.
    Adiciona(2, QStringLiteral("2026-12-10"), 55, QStringLiteral("NFS"), QStringLiteral("1001"),
             QStringLiteral("Conta contábil não informada"));
    Adiciona(2, QStringLiteral("2026-12-09"), 56, QStringLiteral("NFE"), QStringLiteral("1002"),
             QStringLiteral("Centro de custo inativo"));
    // An ordinary error goes first to leave a known technical text, which the accounting error
    // must not replace, since it is shown in a window of its own.
    Trata(QStringLiteral("ORA-00001: unique constraint violated"));
    int linhas = -1;
    int gravadas = -1;
    m_janelas->Quando([&](QDialog& janela) {
        // The cast to a reference also checks the window's type, because it throws for any other
        // dialog.
        auto& lista = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(janela);
        linhas = lista.Grade->model()->rowCount();
        // Counted while the list is open: the rows are in the table only between the recording and
        // the clearing that follows the window, so 2 here becomes 0 below.
        gravadas = Inconsistencias();
        // Unlike the error window, the list closes on Escape.
        QTest::keyClick(lista.Grade, Qt::Key_Escape);
    });
    EXPECT_NO_THROW(m_erro->Translate(nullptr, std::runtime_error(kInconsistencia.toStdString())));
    EXPECT_EQ(
        m_janelas->Mostradas(),
        (QStringList{QStringLiteral("F_Erro"), QStringLiteral("F_ProcessarContabilizacaoInconsistencia")}));
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(gravadas, 2);
    EXPECT_EQ(Inconsistencias(), 0);
    EXPECT_EQ(m_erro->sMensagemTecnica, QStringLiteral("ORA-00001: unique constraint violated"));
    // The accounting's own list was reset too: recording again adds nothing.
    Executa(QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
    EXPECT_EQ(Inconsistencias(), 0);
}

TEST_P(ErroTest, AccountingErrorWithAnEmptyListShowsNoWindow)
{
    const QString anterior = QStringLiteral("ORA-00001: unique constraint violated");
    Trata(anterior);
    // Nothing was added, so recording leaves the table empty and there is nothing to list. No
    // script is queued: a window here would fail the test as unexpected.
    m_erro->Translate(nullptr, std::runtime_error(kInconsistencia.toStdString()));
    EXPECT_EQ(m_janelas->Mostradas(), QStringList{QStringLiteral("F_Erro")})
        << "only the earlier error's window";
    EXPECT_EQ(Inconsistencias(), 0);
    // The technical text still belongs to the earlier error, since this one was not displayed.
    EXPECT_EQ(m_erro->sMensagemTecnica, anterior);
}

TEST_P(ErroTest, FailingReportWindowStillClearsTheList)
{
    Adiciona(2, QStringLiteral("2026-12-10"), 55, QStringLiteral("NFS"), QStringLiteral("1001"),
             QStringLiteral("Conta contábil não informada"));
    // Chooses the company whose name the list window looks up as it builds.
    m_modulo->SetEmpresa(2);
    // The window fails while it builds, after the list was recorded: the company's name is
    // gone. Its owner takes the table away, and brings it back for the suite's next tests.
    m_banco->execute(QStringLiteral("alter table norva_fis.empresa rename to empresa_fora"));
    Trata(kInconsistencia);
    // Comes before the expectations, and Trata does not end the test when a check in it fails, so
    // the table is back for the tests that follow.
    m_banco->execute(QStringLiteral("alter table norva_fis.empresa_fora rename to empresa"));
    EXPECT_EQ(m_janelas->Mostradas(), QStringList{QStringLiteral("F_Erro")});
    // With the list unavailable, the error window takes its place and shows the accounting error
    // raw.
    EXPECT_EQ(m_exibida, kInconsistencia);
    // Each kind of backend words the missing table differently; the cause must appear in the
    // technical text.
    const QString semTabela = Servidor() ? QStringLiteral("relation \"norva_fis.empresa\" does not exist")
                                         : QStringLiteral("no such table");
    EXPECT_TRUE(m_erro->sMensagemTecnica.contains(semTabela)) << m_erro->sMensagemTecnica.toStdString();
    // Both the recorded rows and the session's own list are gone despite the failure, so the next
    // accounting error does not repeat them.
    EXPECT_EQ(Inconsistencias(), 0);
    Executa(QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
    EXPECT_EQ(Inconsistencias(), 0);
}

TEST_P(ErroTest, TagInLowerCaseTakesTheMessagePath)
{
    Adiciona(2, QStringLiteral("2026-12-10"), 55, QStringLiteral("NFS"), QStringLiteral("1001"),
             QStringLiteral("Conta contábil não informada"));
    const QString erro = QStringLiteral("ORA-20100: ctb_online: documento sem conta contábil");
    Trata(erro);
    EXPECT_EQ(m_janelas->Mostradas(), QStringList{QStringLiteral("F_Erro")});
    // Treated as an ordinary error: the code is removed and the rest is shown, tag included.
    EXPECT_EQ(m_exibida, QStringLiteral("ctb_online: documento sem conta contábil"));
    EXPECT_EQ(m_erro->sMensagemTecnica, erro);
    // Zero because nothing was recorded, not because it was cleared: the added row is still
    // waiting in the session.
    EXPECT_EQ(Inconsistencias(), 0);
}

TEST(ErroStatements, AsTheFirmsDatabaseRunsThem)
{
    // Needs no database, as it reads the Oracle text straight from the catalogue. The comparison
    // is exact, down to double spaces, so a change in layout alone fails here.
    const db::Catalogue& catalogo = StatementCatalogue();
    EXPECT_EQ(catalogo.text(db::Dialect::Oracle, QStringLiteral("Erro.MensagemErro")),
              QStringLiteral("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    EXPECT_EQ(catalogo.text(db::Dialect::Oracle, QStringLiteral("Erro.GravaInconsistencia")),
              QStringLiteral("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(catalogo.text(db::Dialect::Oracle, QStringLiteral("Erro.ZeraInconsistencia")),
              QStringLiteral("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                             "  DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    // Split into lines so that a difference is reported by line; the last element is the single
    // space that ends the statement.
    EXPECT_EQ(catalogo
                  .text(db::Dialect::Oracle,
                        QStringLiteral("ProcessarContabilizacaoInconsistencia.Q_Inconsistencia"))
                  .split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("select i.*,"),
                           QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                           QStringLiteral("  from norva_fis.inconsistencia_contabilizacao i"),
                           QStringLiteral("order by i.data,"), QStringLiteral("         i.especie"),
                           QStringLiteral(" ")}));
}

// The module's connection adopted from a host whose connection then goes away, as when the
// error being handled is the lost connection itself.
class LostConnectionTest : public ErroTest
{
protected:
    void SetUp() override
    {
        ErroTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only. Going on here
        // would use the database pointer and the module, which may not have been set.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_host.setName(QStringLiteral("ERP"));
        m_host.setDriver(m_banco->driver());
        m_host.setParameters(m_banco->parameters());
        m_host.open();
        db::Connection& modulo = *m_modulo->Database1;
        // The module borrows the host's handle and does not own it. Closing the host then leaves
        // the module with a connection that is gone, while the module itself has not closed
        // anything.
        modulo.adopt(m_host.handle());
        m_host.close();
    }

    db::Connection m_host;
};

TEST_P(LostConnectionTest, ShowsTheRawTextAndKeepsTheLookupFailure)
{
    const QString erro = QStringLiteral("ORA-03113: end-of-file on communication channel");
    Trata(erro);
    // The message could not be looked up, so the error is shown as it came, code included.
    EXPECT_EQ(m_exibida, erro);
    // The original error stays first, and the failure of the look-up follows after a blank line,
    // so neither hides the other.
    EXPECT_TRUE(m_erro->sMensagemTecnica.startsWith(erro + QStringLiteral("\n\n")));
    EXPECT_TRUE(m_erro->sMensagemTecnica.contains(QStringLiteral("Falha ao obter a mensagem do erro: ")));
    EXPECT_TRUE(m_erro->sMensagemTecnica.contains(QStringLiteral("closed by its owner")));
    EXPECT_TRUE(m_caixas.messages().empty());
}

TEST_P(LostConnectionTest, AccountingErrorStillReachesTheUser)
{
    Trata(kInconsistencia);
    // The list cannot be recorded or read without the connection, so the error window appears
    // instead of the list.
    EXPECT_EQ(m_janelas->Mostradas(), QStringList{QStringLiteral("F_Erro")});
    EXPECT_EQ(m_exibida, kInconsistencia);
    EXPECT_TRUE(m_erro->sMensagemTecnica.startsWith(kInconsistencia));
    EXPECT_TRUE(
        m_erro->sMensagemTecnica.contains(QStringLiteral("Falha ao listar as inconsistências contábeis: ")));
    EXPECT_TRUE(m_caixas.messages().empty());
}

TEST_P(ErroTest, GuardedEventsReachTheWindowOnceInstalled)
{
    QPushButton botao;
    ui::connectGuarded(&botao, &QPushButton::clicked, &botao,
                       [] { throw std::runtime_error("ORA-00001: unique constraint violated"); });
    botao.click();
    // Until the window is installed as the hook, a guarded event's exception goes to the standard
    // one, which shows the raw text in a message box.
    EXPECT_EQ(m_caixas.texts(), QStringList{QStringLiteral("ORA-00001: unique constraint violated")});
    EXPECT_TRUE(m_janelas->Mostradas().isEmpty());

    ui::ExceptionHook::replace(m_erro.get());
    m_janelas->Quando([this](QDialog& janela) {
        m_exibida = m_erro->Memo1->toPlainText();
        janela.done(QDialog::Accepted);
    });
    botao.click();
    EXPECT_EQ(m_exibida, QStringLiteral("Registro já cadastrado."));
    // Still the single box from the first click: the second error went to the window alone.
    EXPECT_EQ(m_caixas.messages().size(), 1u);

    // Destroying the window has to put the standard hook back, or the current hook would refer to
    // an object that no longer exists.
    m_erro.reset();
    EXPECT_EQ(&ui::ExceptionHook::current(), &ui::ExceptionHook::standard());
}

// A fault at any statement of the window's own look-ups, the statement failing or the
// connection dropping under it, still shows the error in its window, raw, and lets nothing
// escape; the next error shows as it did before the fault.
TEST_P(ErroTest, AFaultInItsOwnLookupsStillShowsTheErrorAndNothingEscapes)
{
    // One error for each path: the message look-up and the accounting list.
    const QString erros[] = {QStringLiteral("ORA-00001: unique constraint (NORVA_VEN.PK_CAIXA) violated"),
                             kInconsistencia};
    // What one error shows: the windows, and the text of the error window when it shows.
    const auto mostra = [this](const QString& erro) {
        // The list of shown windows grows through the whole test, so only the part added by this
        // error is returned, with the displayed text as last element. That text is cleared first,
        // or an error that shows no window would report the previous one's.
        const qsizetype antes = m_janelas->Mostradas().size();
        m_exibida.clear();
        Trata(erro);
        return m_janelas->Mostradas().mid(antes) << m_exibida;
    };
    for (const QString& erro : erros) {
        // The first error logs the connection on; the statements counted are those of every error.
        mostra(erro);
        QStringList comandos;
        QStringList normal;
        {
            // Records the statements of one undisturbed run, and what it shows, for comparison.
            // The inner scope ends the recording before the faults are set.
            db::ScriptedFaults registro;
            normal = mostra(erro);
            comandos = registro.statements();
        }
        // With no statements recorded the loops below would not run at all and the test would pass
        // without checking anything.
        ASSERT_FALSE(comandos.isEmpty());
        for (const bool caiConexao : {false, true}) {
            // Each recorded statement is made to fail once in each way, so three statements would
            // give six runs with a fault.
            for (int i = 0; i < comandos.size(); ++i) {
                SCOPED_TRACE((caiConexao ? "connection drops at " : "statement fails at ")
                             + comandos[i].toStdString());
                QStringList comFalha;
                {
                    db::ScriptedFaults falhas;
                    falhas.failAtRecorded(comandos, i, caiConexao);
                    comFalha = mostra(erro);
                    // Confirms that the run reached the chosen statement; otherwise an undisturbed
                    // run could pass for one that survived the fault.
                    EXPECT_EQ(falhas.injected(), 1);
                }
                // This holds for the accounting error too, although its undisturbed run shows no
                // window because the list is empty: a fault there must bring up the error window.
                EXPECT_TRUE(comFalha.contains(QStringLiteral("F_Erro"))) << comFalha.join(' ').toStdString();
                // Only the start is compared, since the text of the failed look-up may follow the
                // error.
                EXPECT_TRUE(m_erro->sMensagemTecnica.startsWith(erro))
                    << m_erro->sMensagemTecnica.toStdString();
                EXPECT_TRUE(m_caixas.messages().empty());
                // A fault must not leave a busy cursor set on the application.
                EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
                // The faults are out of scope by now. After a dropped connection this also
                // requires the next error to find a working one again, since the look-up has to
                // give its normal result.
                EXPECT_EQ(mostra(erro), normal);
            }
        }
    }
}

// A parameterised test runs only for a suite instantiated under its own name. Deriving from
// ErroTest does not pass the instantiation on, so LostConnectionTest needs its own line.
VEN118_ON_EVERY_BACKEND(ErroTest);
VEN118_ON_EVERY_BACKEND(LostConnectionTest);

} // namespace
