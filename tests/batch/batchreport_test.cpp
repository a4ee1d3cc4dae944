/*
 * Tests the batch report from two sides: BatchReport::write called in this process, and the built
 * program run as a separate process. The window's own printout is the reference: the same filters
 * go into the panel and onto the command line, both PDFs are turned into text, and the texts are
 * compared. The fixture adds a settings file for the program to the window and database of the
 * base fixture. Other tests cover equal output for different thread counts, and failures, where
 * the exit status, the message and the state of the output folder are checked.
 */
#include "../reports/JanelaTeste.h"

#include "batchfailure.h"
#include "batchoptions.h"
#include "batchreport.h"

#include "platform/io/smallfilesystem.h"
#include "platform/ui/testing/scriptedprintdialogs.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

// pdftotext's reading of a PDF, page breaks as form feeds; empty when it fails.
QString TextoPdf(const QString& caminho)
{
    // The final dash sends the text to standard output, and -layout keeps the columns in place, so
    // a shifted field shows up as a difference.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    // Also true when pdftotext isn't installed, since waitForFinished then returns false. A caller
    // that compares two texts must first make sure that one isn't empty, or two failures would
    // pass as equal.
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The footer's print time is the only text that depends on when the file was written.
QString SemHora(QString texto)
{
    // Matches the label, its spacing and a dd/mm/yyyy hh:mm stamp, so only the time is blanked and
    // a missing or misshapen footer still makes a difference.
    return texto.replace(QRegularExpression(QStringLiteral("Emissão\\s+\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d")),
                         QStringLiteral("Emissão <hora>"));
}

// The filters of one comparison, set in the window and given to ven118-pdf alike.
struct Caso
{
    // Shown in the trace of a failing comparison.
    const char* nome;
    int empresa;
    QDate inicio;
    QDate fim;
    qint64 cliente, romaneio, nota, produto, etiqueta; // -1: the row stays off
    bool analitico;
};

// Turns a case into the command line that asks for the same report as the panel does, with the
// output file as given.
QStringList Argumentos(const Caso& c, const QString& saida)
{
    // These options are written out for every case, even where they equal a default, so the result
    // doesn't hang on today's date. The dates use the one form that parse accepts.
    QStringList a{QStringLiteral("--company"), QString::number(c.empresa),
                  QStringLiteral("--start"),   c.inicio.toString(QStringLiteral("dd/MM/yyyy")),
                  QStringLiteral("--end"),     c.fim.toString(QStringLiteral("dd/MM/yyyy")),
                  QStringLiteral("--layout"),  QLatin1String(c.analitico ? "analitico" : "sintetico"),
                  QStringLiteral("--output"),  saida};
    const std::pair<const char*, qint64> codigos[] = {{"--client", c.cliente},
                                                      {"--load-list", c.romaneio},
                                                      {"--invoice", c.nota},
                                                      {"--product", c.produto},
                                                      {"--label", c.etiqueta}};
    for (const auto& [opcao, valor] : codigos) {
        // A row at -1 leaves its option out altogether, as an unticked box does in the window;
        // passing -1 would be refused as a code.
        if (valor >= 0)
            a << QString::fromLatin1(opcao) << QString::number(valor);
    }
    return a;
}

// Other tests pick rows by position: kCasos[1] must stay a report of one page and two rows, and
// kCasos[4] is used for the full disk. New rows therefore belong at the end.
const Caso kCasos[] = {
    {"default panel", 1, QDate(2026, 3, 1), QDate(2026, 3, 31), -1, -1, -1, -1, -1, false},
    {"analytic, one client", 1, QDate(2026, 3, 1), QDate(2026, 3, 31), 10, -1, -1, -1, -1, true},
    {"product and label, synthetic", 1, QDate(2026, 2, 1), QDate(2026, 3, 31), -1, -1, -1, 9, 11, false},
    {"every filter, nothing found", 2, QDate(2026, 2, 1), QDate(2026, 2, 28), 10, 502, 1003, 9, 14, true},
    {"unknown client", 1, QDate(2026, 3, 1), QDate(2026, 3, 31), 77, -1, -1, -1, -1, true},
};

// Gives each test a database, a window and a settings file through which the separate program
// reaches the same database.
class BatchReportTest : public ReportWindowTest
{
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        // A fatal failure or a skip in the base only leaves the base's own SetUp. Without this
        // check the lines below would go on and use a database that may not be there.
        if (HasFatalFailure() || IsSkipped())
            return;
        m_ini = m_pasta.filePath(QStringLiteral("ven118.ini"));
        EscreveIni(m_ini, Configuracao(*m_banco));
        // On a server the program's ERP user is the database user its settings name: the
        // window's user becomes that one too, with the same companies.
        if (Banco() == testsupport::Backend::PostgreSQL)
            m_banco->execute(QStringLiteral(
                "insert into main.usuario_empresa select upper(current_user), codigo_empresa"
                " from main.usuario_empresa where usuario = 'ANA';"
                "update main.erp_config set value = current_user where name = 'default_user'"));
    }

    // The settings file an installation writes for banco; on the server, libpq's environment
    // names the host and port.
    static QByteArray Configuracao(const testsupport::ErpDatabase& banco)
    {
        // No password is written, and the user comes from PGUSER, so the server has to let that
        // user in on those terms.
        if (banco.backend() == testsupport::Backend::PostgreSQL)
            return "[database]\ndriver=QPSQL\ndatabase_name=" + banco.databaseName().toUtf8()
                   + "\nuser_name=" + qgetenv("PGUSER") + "\n";
        // A SQLite file on disk serves both SQLite backends, so they share this form.
        return ArquivoSqlite(banco.mainPath());
    }

    static QByteArray ArquivoSqlite(const QString& caminho)
    {
        // For QSQLITE the server_name key holds the path of the database file.
        return "[database]\ndriver=QSQLITE\nserver_name=" + caminho.toUtf8() + "\n";
    }

    // Writes the bytes as they are, which lets the tests also produce files that are empty or not
    // settings at all.
    static void EscreveIni(const QString& caminho, const QByteArray& conteudo)
    {
        QFile ini(caminho);
        // Returns from this helper alone; the caller carries on with the failure recorded.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The file is flushed and closed when ini goes out of scope, so the content is complete
        // before a program is started on it.
        ini.write(conteudo);
    }

    // Sets the panel as a user would and prints to a PDF file through the print dialog.
    QString ImprimeNaJanela(const Caso& c)
    {
        Janela& j = *m_janela;
        j.SetEmpresaSelecionada(c.empresa);
        j.dtInicial->setDate(c.inicio);
        j.dtFinal->setDate(c.fim);
        // Pairs each check box with its edit field and the case's code, in the order of the fields
        // in Caso.
        const std::pair<QCheckBox*, std::pair<TNumEdit*, qint64>> linhas[] = {
            {j.cbCliente, {j.nEditCliente, c.cliente}},
            {j.cbRomaneio, {j.nEditRomaneio, c.romaneio}},
            {j.cbNotaSaida, {j.nEditNotaSaida, c.nota}},
            {j.cbProduto, {j.nEditProduto, c.produto}},
            {j.cbEtiqueta, {j.nEditEtiqueta, c.etiqueta}}};
        for (const auto& [marca, campo] : linhas) {
            // Boxes are cleared as well as ticked, because one window serves several cases in a
            // row and a filter left from the case before would change the report.
            marca->setChecked(campo.second >= 0);
            if (campo.second >= 0)
                Digita(campo.first, QString::number(campo.second));
        }
        // The window takes the layout as a number: 1 for analytic, 0 for synthetic.
        j.SetOpcaoVisualizacao(c.analitico ? 1 : 0);
        const QString pdf = m_pasta.filePath(QStringLiteral("janela.pdf"));
        // Every case prints to the same name. With the old file gone, a print that fails leaves
        // nothing to read, where otherwise the previous case's pages would be taken for this
        // one's.
        QFile::remove(pdf);
        // The answer has to be in place before the click, which is when the dialog is asked for.
        // It accepts the dialog and points the printer at the PDF file; the path is captured by
        // value.
        m_impressao.answer(true, [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        j.B_Imprime->click();
        return pdf;
    }

    // What one run of the program left behind: its exit status and the text of its two output
    // streams.
    struct Execucao
    {
        // Stays at -1 when the program didn't end normally in time, a value that none of the
        // expected statuses has.
        int status = -1;
        QString saida;
        QString erros;
    };

    // Runs the program with the settings file given (none when empty).
    Execucao Executa(const QStringList& argumentos, const QString& ini)
    {
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Removing both variables makes the program show that it needs no display, even when the
        // tests themselves run on one.
        ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
        ambiente.remove(QStringLiteral("DISPLAY"));
        // The variable is always set, so a value inherited from the developer's environment can't
        // reach the program. For an empty ini it names a file in the test folder that isn't
        // created.
        ambiente.insert(QStringLiteral("VEN118_SETTINGS"),
                        ini.isEmpty() ? m_pasta.filePath(QStringLiteral("nenhum.ini")) : ini);
        programa.setProcessEnvironment(ambiente);
        // The path of the program comes from the build as a string macro.
        programa.start(QStringLiteral(VEN118_PDF_PATH), argumentos);
        Execucao e;
        // Covers a program that didn't start, one that crashed and one still running after 120
        // seconds; the last is killed when programa is destroyed. Output is not collected in these
        // cases, so erros is empty too.
        if (!programa.waitForFinished(120000) || programa.exitStatus() != QProcess::NormalExit)
            return e;
        e.status = programa.exitCode();
        e.saida = QString::fromUtf8(programa.readAllStandardOutput());
        e.erros = QString::fromUtf8(programa.readAllStandardError());
        return e;
    }

    // The valid settings file; a test that wants a fault of another kind passes this one.
    QString m_ini;
    // Stands in for the print dialogs, so that a click on the print button needs no user.
    ui::ScriptedPrintDialogs m_impressao;
};

// The pages on every backend: the window and the batch run share the module's connection;
// the program logs on by the settings file.
class BatchPagesTest : public BatchReportTest, public ::testing::WithParamInterface<testsupport::Backend>
{
protected:
    // The fixture's SetUp asks this for the backend, so the test parameter decides which database
    // is built and which settings are written.
    testsupport::Backend Banco() const override { return GetParam(); }
};

// Runs all the cases in one window, which also shows that a batch run and a print can alternate on
// the shared connection.
TEST_P(BatchPagesTest, WritesThePagesTheWindowPrintsForTheSameFilters)
{
    Mostra();
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        const QString janela = TextoPdf(ImprimeNaJanela(c));
        // Guards the comparison further down: had the window printed nothing, two empty texts
        // would match.
        ASSERT_FALSE(janela.isEmpty());
        // Stops at once when the window reported an error, and shows its text, as the pages would
        // then be no reference.
        ASSERT_TRUE(m_erros.texts().isEmpty()) << m_erros.texts().join('\n').toStdString();

        const QString pdf = m_pasta.filePath(QStringLiteral("lote.pdf"));
        // The date passed as today has no effect on the period here, because every case names both
        // its start and its end.
        const BatchOptions opcoes = BatchOptions::parse(
            QStringList{QStringLiteral("ven118-pdf")} + Argumentos(c, pdf), QDate(2026, 3, 31));
        const BatchReport::Result resultado = BatchReport::write(opcoes);
        // The result gives the absolute path, whatever form --output had.
        EXPECT_EQ(resultado.path, QFileInfo(pdf).absoluteFilePath());
        // pdftotext ends every page with a form feed, so counting them in the window's text gives
        // its number of pages.
        EXPECT_EQ(resultado.pages, janela.count(QLatin1Char('\f')));
        EXPECT_EQ(TextoPdf(pdf), janela);
        // Its own run does not disturb the window's next one.
        m_modulo->SetEmpresa(1);
    }
}

// Here the separate program does the work, so the settings file, the logon and the start without a
// display are tested together with the pages.
TEST_P(BatchPagesTest, TheProgramWritesTheHeaderLinesWithoutADisplay)
{
    Mostra();
    // The analytic report for client 10, which the exact message below expects to be one page with
    // two rows.
    const Caso& c = kCasos[1];
    const QString janela = TextoPdf(ImprimeNaJanela(c));
    const QString pdf = m_pasta.filePath(QStringLiteral("programa.pdf"));

    const Execucao e = Executa(Argumentos(c, pdf), m_ini);
    // Fatal, because without a successful run there is no PDF for the checks that follow.
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    EXPECT_EQ(e.saida, QStringLiteral("ven118-pdf: wrote %1 (1 page, 2 rows)\n").arg(pdf));
    const QString texto = TextoPdf(pdf);
    // Some lines come from the filters: client 10 is shown with its name, while the filters that
    // were not given read as all. Checking them one by one names the missing line, where the full
    // comparison below would only show two long texts.
    for (const char* linha : {"( 01) Norva Hospitalar", "01/03/2026 a 31/03/2026", "10 - Hospital Alfa",
                              "0 - < Todos >", "0 - < Todas >", "Analítico", "VEN118"}) {
        SCOPED_TRACE(linha);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(linha))) << texto.toStdString();
    }
    // The program prints at its own moment, which can fall in a later minute than the window's
    // print, so the time is blanked on both sides.
    EXPECT_EQ(SemHora(texto), SemHora(janela));
}

// Pages built on copies of the layout, one a thread, are those one thread builds, byte for
// byte: over an invoice of 1,500 boxes whose header reprints on every page, in both layouts.
TEST_P(BatchPagesTest, EveryThreadCountWritesTheSameFile)
{
    // The recursion yields i from 1 to 1500, so the first value runs from 101 to 1600 and the last
    // from 5001 to 6500. The division i / 40 is an integer one and gives 0 to 37. The statement
    // avoids anything peculiar to one database, since it runs on all the backends.
    m_banco->execute(QStringLiteral(
        "insert into norva_pcp.lote_entrada"
        " with recursive n(i) as (select 1 union all select i + 1 from n where i < 1500)"
        " select 100 + i, 1 + i % 2, 1 + i % 3, 7001, i / 40, '2026-06-01', 1 + i % 4, i * 0.25, 0.5,"
        " 5000 + i from n"));
    for (const char* layout : {"analitico", "sintetico"}) {
        SCOPED_TRACE(layout);
        // Declared inside the layout loop, so each layout is compared with its own single-threaded
        // file.
        QByteArray single;
        // 1 has to come first: that pass fills the reference which the passes for 2 and 3 are
        // compared with.
        for (const int threads : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            // Each thread count has its own file; the second layout overwrites those of the first,
            // which have been read by then.
            const QString pdf = m_pasta.filePath(QStringLiteral("t%1.pdf").arg(threads));
            const BatchOptions opcoes = BatchOptions::parse(
                {QStringLiteral("ven118-pdf"), QStringLiteral("--company"), QStringLiteral("1"),
                 QStringLiteral("--start"), QStringLiteral("01/03/2026"), QStringLiteral("--end"),
                 QStringLiteral("31/03/2026"), QStringLiteral("--layout"), QString::fromLatin1(layout),
                 QStringLiteral("--threads"), QString::number(threads), QStringLiteral("--output"), pdf},
                QDate(2026, 3, 31));
            const BatchReport::Result resultado = BatchReport::write(opcoes);
            // At least three pages are needed for three threads to have a page each; a shorter
            // report would prove little.
            EXPECT_GT(resultado.pages, 2);
            QFile arquivo(pdf);
            ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
            // The bytes are compared inside EXPECT_TRUE, so a difference is reported as a plain
            // failure and the two PDFs are not dumped into the log.
            if (threads == 1)
                single = arquivo.readAll();
            else
                EXPECT_TRUE(arquivo.readAll() == single);
        }
    }
}

// The backend's name becomes the suffix of the test names, so one backend can be chosen with a
// filter; the names must be unique and made of characters that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Backends, BatchPagesTest,
                         ::testing::Values(testsupport::Backend::NativeSqlite, testsupport::Backend::QtSqlite,
                                           testsupport::Backend::PostgreSQL),
                         [](const auto& info) { return testsupport::backendName(info.param); });

// Walks through a table of runs that must fail, each with one fault and everything else valid, so
// the status and message can be traced to that fault.
TEST_F(BatchReportTest, FailuresGiveAMessageAndTheirExitStatusAndNoFile)
{
    // The cases that could reach an ordinary output share this name, and it must not exist after
    // any of them.
    const QString pdf = m_pasta.filePath(QStringLiteral("falha.pdf"));
    const QString semBanco = m_pasta.filePath(QStringLiteral("sem-banco.ini"));
    EscreveIni(semBanco, ArquivoSqlite(m_pasta.filePath(QStringLiteral("nao-existe.db"))));
    // Settings files the program cannot use: each names its fault and ends with status 3.
    auto ini = [this](const char* nome, const QByteArray& conteudo) {
        // Writes a settings file into the test folder and returns its path, ready for the table.
        const QString caminho = m_pasta.filePath(QLatin1String(nome));
        EscreveIni(caminho, conteudo);
        return caminho;
    };
    const QString vazio = ini("vazio.ini", "");
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the E would become part of the escape.
    const QString lixo = ini("lixo.ini", "\x7f"
                                         "ELF\x01\x02");
    // Names the driver but not the database file, so the fault lies in the missing key and not in
    // the file's form.
    const QString incompleto = ini("incompleto.ini", "[database]\ndriver=QSQLITE\n");
    const QString porta = ini("porta.ini", "[database]\ndriver=QPSQL\ndatabase_name=erp\nport=abc\n");
    // EscreveIni leaves the file readable by everyone, as a careless copy would.
    const QString exposto = ini("exposto.ini", ArquivoSqlite(m_pasta.filePath(QStringLiteral("erp.db")))
                                                   + "password=segredo\n");
    // Too long for the folder, and long enough only without the temporary's ".XXXXXX" around it.
    const QString longo = m_pasta.filePath(QString(300, QLatin1Char('a')) + QStringLiteral(".pdf"));
    // 250 letters and .pdf make 254 bytes, within the usual limit of 255 for a file name; the
    // temporary's 7 extra characters bring it to 261, which is over.
    const QString quaseLongo = m_pasta.filePath(QString(250, QLatin1Char('a')) + QStringLiteral(".pdf"));
    const struct
    {
        const char* caso;
        QStringList argumentos;
        // Settings file for the run; an empty string means none.
        QString ini;
        int status;
        // A part of the expected error text. It is searched for, not compared, because some
        // messages go on with a reason or a path.
        QString mensagem;
    } casos[] = {
        {"bad date",
         {"--output", pdf, "--start", "1/3/26"},
         m_ini,
         BatchFailure::Usage,
         QStringLiteral("--start takes a date as dd/mm/yyyy, not \"1/3/26\"")},
        {"inverted period",
         {"--output", pdf, "--start", "02/03/2026", "--end", "01/03/2026"},
         m_ini,
         BatchFailure::Usage,
         QStringLiteral("--end is before --start (30 days before today when not given)")},
        {"no output",
         {"--layout", "analitico"},
         m_ini,
         BatchFailure::Usage,
         QStringLiteral("no output file")},
        {"company not permitted",
         {"--output", pdf, "--company", "3"},
         m_ini,
         BatchFailure::Company,
         QStringLiteral("company 3 not found or not permitted to the user")},
        {"company not found",
         {"--output", pdf, "--company", "99"},
         m_ini,
         BatchFailure::Company,
         QStringLiteral("company 99 not found")},
        {"no settings",
         {"--output", pdf},
         QString(),
         BatchFailure::Unreachable,
         QStringLiteral("no installation settings file")},
        {"database missing",
         {"--output", pdf},
         semBanco,
         BatchFailure::Unreachable,
         QStringLiteral("database not found: ") + m_pasta.filePath(QStringLiteral("nao-existe.db"))},
        {"folder missing",
         {"--output", m_pasta.filePath(QStringLiteral("nao/ha.pdf"))},
         m_ini,
         BatchFailure::Failed,
         QStringLiteral("ven118-pdf: ")},
        {"empty settings",
         {"--output", pdf},
         vazio,
         BatchFailure::Unreachable,
         QStringLiteral("setting \"driver\" in [database] is missing or empty")},
        {"garbage settings",
         {"--output", pdf},
         lixo,
         BatchFailure::Unreachable,
         QStringLiteral("line 1: neither a [section] header nor a key=value setting")},
        {"incomplete settings",
         {"--output", pdf},
         incompleto,
         BatchFailure::Unreachable,
         QStringLiteral("setting \"server_name\" in [database] is missing or empty")},
        {"port not a number",
         {"--output", pdf},
         porta,
         BatchFailure::Unreachable,
         QStringLiteral("setting \"port\" in [database] is \"abc\", not a port number from 1 to 65535")},
        {"password others can read",
         {"--output", pdf},
         exposto,
         BatchFailure::Unreachable,
         QStringLiteral("setting \"password\" in [database] is in a file other users can read")},
        {"name too long",
         {"--output", longo},
         m_ini,
         BatchFailure::Usage,
         QStringLiteral("File name too long")},
        {"name too long for its temporary",
         {"--output", quaseLongo},
         m_ini,
         BatchFailure::Usage,
         QStringLiteral("File name too long")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const Execucao e = Executa(c.argumentos, c.ini);
        EXPECT_EQ(e.status, c.status) << e.erros.toStdString();
        EXPECT_TRUE(e.erros.contains(c.mensagem)) << e.erros.toStdString();
        // Standard output is kept for success, so a script that reads it gets nothing from a
        // failed run.
        EXPECT_TRUE(e.saida.isEmpty());
        // Checked after every case, so a file left behind is blamed on the run that wrote it.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    // No temporary may be left either. Names starting with a dot are hidden on Unix, so without
    // QDir::Hidden the second pattern would find nothing.
    EXPECT_EQ(
        QDir(m_pasta.path())
            .entryList({QStringLiteral("*.part"), QStringLiteral(".*.pdf.*")}, QDir::Files | QDir::Hidden),
        QStringList());
    // The two names that are too long start with a run of the letter a; neither they nor a
    // shortened form may have been created.
    EXPECT_EQ(QDir(m_pasta.path()).entryList({QStringLiteral("aaaa*")}, QDir::Files | QDir::Hidden),
              QStringList());

    // Help must work on a machine with no installation at all, so it is asked for without a
    // settings file and still ends with status 0.
    const Execucao ajuda = Executa({QStringLiteral("--help")}, QString());
    EXPECT_EQ(ajuda.status, 0);
    EXPECT_TRUE(ajuda.saida.startsWith(QStringLiteral("usage: ven118-pdf"))) << ajuda.saida.toStdString();
}

// A byte that is no UTF-8 would reach the file name as U+FFFD: the name is refused, as given,
// before anything is written.
TEST_F(BatchReportTest, AnOutputNameThatIsNotTextIsRefusedAsGiven)
{
    // Executa can't be used here, as it takes its arguments as QString, which can't carry the byte
    // in question.
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("VEN118_SETTINGS"), m_ini);
    programa.setProcessEnvironment(ambiente);
    // The shell makes the byte: Qt would pass a QString argument as UTF-8.
    programa.start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("exec \"$0\" --output \"$1/$(printf 'bad-\\377.pdf')\""),
                    QStringLiteral(VEN118_PDF_PATH), m_pasta.path()});
    // exec replaces the shell with the program, so the process waited for and its exit code are
    // the program's own. In the script $0 is the program and $1 the folder.
    ASSERT_TRUE(programa.waitForFinished(120000));
    EXPECT_EQ(programa.exitCode(), BatchFailure::Usage);
    const QByteArray erros = programa.readAllStandardError();
    // printf's octal 377 is the byte 0xff, and the message must show it as \xff in place of a
    // replacement character.
    EXPECT_TRUE(erros.contains("/bad-\\xff.pdf\" is not text in the system's encoding"))
        << erros.toStdString();
    // Looks for any name with that beginning, so a file created under a converted spelling would
    // be found as well.
    EXPECT_EQ(QDir(m_pasta.path()).entryList({QStringLiteral("bad-*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

// Uses a small file system of its own that can be filled to the brim, with an earlier report
// already in place under the output's name.
TEST_F(BatchReportTest, AFullDiskFailsWithItsReasonAndKeepsTheOlderPdf)
{
    testing_fs::SmallFileSystem disco;
    // Mounting may not be possible where the tests run; the test is then skipped, not failed.
    SKIP_UNLESS_MOUNTED(disco);
    // The older report has to be stored before the disk is filled, as there is no room for it
    // afterwards.
    disco.put(QStringLiteral("noturno.pdf"), "older report");
    disco.fill();
    // The report for an unknown client still has a page to write, as the page comparison shows, so
    // this run does reach the disk.
    const Execucao e = Executa(Argumentos(kCasos[4], disco.filePath(QStringLiteral("noturno.pdf"))), m_ini);
    EXPECT_EQ(e.status, BatchFailure::Failed) << e.erros.toStdString();
    // The system's own reason must come through, so that whoever reads the log knows to free some
    // space.
    EXPECT_TRUE(e.erros.contains(QStringLiteral("No space left on device"))) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.isEmpty()) << e.saida.toStdString();
    QFile antigo(disco.filePath(QStringLiteral("noturno.pdf")));
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    // The old content must be whole: a run that wrote straight into the existing file would have
    // cut it short before failing.
    EXPECT_EQ(antigo.readAll(), QByteArray("older report"));
    // The full listing, hidden names included, shows that no partial file stayed behind; .filler
    // is what takes up the space.
    EXPECT_EQ(QDir(disco.filePath(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".filler"), QStringLiteral("noturno.pdf")}));
}

// Tries a named pipe, a link to a device and a folder. Each must be refused as a usage error
// before the program puts a report in its place.
TEST_F(BatchReportTest, AnOutputThatIsNotARegularFileIsRefusedAndLeftAsItWas)
{
    // Opening a pipe for writing waits until someone reads it. No one does here, so a program that
    // simply opened its output would hang until Executa gives up.
    const QString fifo = m_pasta.filePath(QStringLiteral("fila.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString nulo = m_pasta.filePath(QStringLiteral("nulo.pdf"));
    // The link has a harmless .pdf name, so the refusal has to come from what it leads to and not
    // from how it is called.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), nulo));
    for (const QString& alvo : {fifo, nulo, m_pasta.path()}) {
        SCOPED_TRACE(alvo.toStdString());
        const Execucao e = Executa({QStringLiteral("--output"), alvo}, m_ini);
        EXPECT_EQ(e.status, BatchFailure::Usage) << e.erros.toStdString();
        EXPECT_TRUE(e.erros.contains(QStringLiteral("not a regular file"))) << e.erros.toStdString();
    }
    // Had a finished report been moved over the pipe, the name would now be a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    // The link itself must survive too; replacing it would turn it into an ordinary file of the
    // same name.
    EXPECT_TRUE(QFileInfo(nulo).isSymLink());
}

} // namespace
