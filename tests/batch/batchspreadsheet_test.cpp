/*
 * Runs ven118-pdf as a child process and checks that the spreadsheet it writes agrees with the PDF
 * it prints for the same arguments. One demo database is generated into a temporary folder before
 * the first fixture test, and the later runs take their settings path and most of their output
 * paths from that folder. The comparison tests run the program twice, have a Python script turn
 * both files into one JSON object, and compare its "pdf" and "xlsx" halves as text. Other tests
 * cover an unwritable output and the progress line, the latter through a pseudo-terminal and
 * directly on a temporary file.
 */
#include "batchprogress.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct Execucao
{
    // Stays -1 when the run times out, cannot start or crashes, so it matches neither 0 nor 1.
    // Both texts are then empty too, and a failed check prints no message from the program.
    int status = -1;
    QString saida;
    QString erros;
};

// ven118-pdf over a demo database of a few thousand boxes, made once for the file.
class BatchSpreadsheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_pasta = new QTemporaryDir;
        QProcess demo;
        demo.start(QStringLiteral(VEN118_DEMO_DB_PATH),
                   {QStringLiteral("--boxes"), QStringLiteral("3000"), s_pasta->path()});
        // Also false when the generator could not be started at all. The limit is in milliseconds,
        // so 300000 is five minutes.
        ASSERT_TRUE(demo.waitForFinished(300000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }

    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder with the database and the reports
        // written into it.
        delete s_pasta;
        s_pasta = nullptr;
    }

    // Only joins the path: nothing is created, and s_pasta must already be set.
    static QString Caminho(const QString& nome) { return s_pasta->filePath(nome); }

    static QStringList Periodo()
    {
        // The window moves with the current day: on 31/03/2024 it starts at 31/01/2024, 60 days
        // earlier. In the format, MM is the month; mm would be minutes.
        const QDate hoje = QDate::currentDate();
        return {QStringLiteral("--start"), hoje.addDays(-60).toString(QStringLiteral("dd/MM/yyyy")),
                QStringLiteral("--end"), hoje.toString(QStringLiteral("dd/MM/yyyy"))};
    }

    // Runs the program with its output on pipes, as a nightly job's log takes it.
    static Execucao Executa(const QStringList& argumentos)
    {
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The child must not inherit a display platform chosen for the test run itself.
        ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
        ambiente.insert(QStringLiteral("VEN118_SETTINGS"), Caminho(QStringLiteral("ven118.ini")));
        // Qt's own warning about it would be all there is on standard error.
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), s_pasta->path());
        programa.setProcessEnvironment(ambiente);
        programa.start(QStringLiteral(VEN118_PDF_PATH), argumentos);
        Execucao e;
        // A run that exceeds the limit is killed when programa is destroyed on return, so it does
        // not linger into the next run.
        if (!programa.waitForFinished(300000) || programa.exitStatus() != QProcess::NormalExit)
            return e;
        e.status = programa.exitCode();
        e.saida = QString::fromUtf8(programa.readAllStandardOutput());
        e.erros = QString::fromUtf8(programa.readAllStandardError());
        return e;
    }

    // What the PDF prints and what the spreadsheet holds, read back by the script.
    static QJsonObject LeDeVolta(const QString& layout, const QString& pdf, const QString& planilha)
    {
        // The system's interpreter, which has the distribution's openpyxl.
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        QProcess script;
        script.start(python, {QStringLiteral(VEN118_SOURCE_DIR "/tests/batch/relatorio_planilha.py"), layout,
                              pdf, planilha});
        // ADD_FAILURE is used because the ASSERT macros cannot return from a function with a
        // result. The caller gets an empty object, and its lookups yield empty lists that fail its
        // own checks.
        if (!script.waitForFinished(300000) || script.exitCode() != 0) {
            ADD_FAILURE() << script.readAllStandardError().toStdString();
            return {};
        }
        return QJsonDocument::fromJson(script.readAllStandardOutput()).object();
    }

    static QTemporaryDir* s_pasta;
};

QTemporaryDir* BatchSpreadsheetTest::s_pasta = nullptr;

QStringList Textos(const QJsonValue& lista)
{
    // A value that is not an array gives an empty list, and an element that is not a string gives
    // an empty text. Numbers therefore have to arrive as JSON strings to be compared here.
    QStringList textos;
    for (const QJsonValue& v : lista.toArray())
        textos << v.toString();
    return textos;
}

TEST_F(BatchSpreadsheetTest, TheSpreadsheetHoldsTheRowsAndTotalsThePdfPrints)
{
    const struct
    {
        const char* nome;
        const char* layout;
        // Only the client of the first case's first row.
        bool umCliente;
        // How the spreadsheet is asked for: its extension, or the option.
        const char* planilha;
        // Empty where the .xlsx ending alone selects the spreadsheet. The "sintetico.dados" case
        // has an ending that says nothing, so it passes --format xlsx.
        QStringList formato;
        // Headings whose cells must read back as int or float rather than as text.
        QStringList colunasNumericas;
    } casos[] = {
        {"analytic, the whole period",
         "analitico",
         false,
         "analitico.xlsx",
         {},
         {"Volumes", "Peças", "Peso", "Peso Bruto", "ID Rastreio", "ID Pallet"}},
        {"synthetic, by the option",
         "sintetico",
         false,
         "sintetico.dados",
         {"--format", "xlsx"},
         {"Volumes", "Peças", "Peso", "Peso Bruto", "ID Rastreio", "ID Pallet"}},
        {"analytic, one client",
         "analitico",
         true,
         "cliente.xlsx",
         {},
         {"Volumes", "Peças", "Peso", "Peso Bruto", "ID Rastreio", "ID Pallet"}},
    };
    // Lives outside the loop because the first case fills it and the third passes it to --client.
    // A one-client case must therefore come after one that covers all clients.
    QString cliente;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Built once per case and shared by both runs, so the PDF and the spreadsheet ask for the
        // same dates even if midnight passes between them.
        QStringList comuns = Periodo()
                             + QStringList{QStringLiteral("--layout"), QString::fromLatin1(c.layout)};
        if (c.umCliente)
            comuns << QStringLiteral("--client") << cliente;
        const QString pdf = Caminho(QStringLiteral("relatorio.pdf"));
        const QString planilha = Caminho(QString::fromLatin1(c.planilha));
        const Execucao p = Executa(comuns + QStringList{QStringLiteral("--output"), pdf});
        // Must stop the test: relatorio.pdf is reused by each case, and going on after a failed
        // run could compare the previous case's pages.
        ASSERT_EQ(p.status, 0) << p.erros.toStdString();
        const Execucao x = Executa(comuns + c.formato + QStringList{QStringLiteral("--output"), planilha});
        ASSERT_EQ(x.status, 0) << x.erros.toStdString();
        EXPECT_TRUE(x.erros.isEmpty()) << "nothing but the result on a pipe: " << x.erros.toStdString();
        EXPECT_TRUE(p.erros.isEmpty()) << p.erros.toStdString();

        const QJsonObject lido = LeDeVolta(QString::fromLatin1(c.layout), pdf, planilha);
        const QJsonObject impresso = lido.value(QStringLiteral("pdf")).toObject();
        const QJsonObject folha = lido.value(QStringLiteral("xlsx")).toObject();
        EXPECT_EQ(Textos(folha.value(QStringLiteral("sheets"))), QStringList{QStringLiteral("Relatório")});

        const QJsonArray linhasPdf = impresso.value(QStringLiteral("rows")).toArray();
        const QJsonArray linhasPlanilha = folha.value(QStringLiteral("rows")).toArray();
        // Keeps two empty results from passing as equal. The full period needs at least 21 rows, a
        // single client at least one.
        ASSERT_GT(linhasPdf.size(), c.umCliente ? 0 : 20);
        // value(0) gives an empty text when the list is empty, where operator[] would be out of
        // range.
        if (cliente.isEmpty())
            cliente = Textos(folha.value(QStringLiteral("clients"))).value(0);
        // Has to be fatal, since the loop below uses the PDF's index on the spreadsheet's rows.
        ASSERT_EQ(linhasPlanilha.size(), linhasPdf.size());
        // The row count comes from the PDF's lines, so the program's own message is checked
        // against what was printed.
        EXPECT_EQ(x.saida,
                  QStringLiteral("ven118-pdf: wrote %1 (%2 rows)\n").arg(planilha).arg(linhasPdf.size()));
        for (qsizetype i = 0; i < linhasPdf.size(); ++i) {
            const QStringList naPagina = Textos(linhasPdf[i]);
            QStringList naFolha = Textos(linhasPlanilha[i]);
            // The page shows a product's code and name on its first line only.
            for (int coluna : {0, 1}) {
                // Blanks the sheet's cell only where the page's is blank. A page line of "", "",
                // "5" matches a sheet row of "17", "Gaze", "5", while a page line that does show
                // the code or name is still compared with the sheet's.
                if (naPagina[coluna].isEmpty())
                    naFolha[coluna].clear();
            }
            // Stops at the first differing line instead of reporting thousands of them.
            ASSERT_EQ(naFolha, naPagina) << "line " << i;
        }
        const QStringList total = Textos(impresso.value(QStringLiteral("total")));
        // Without a fixed size, two totals that both failed to read would compare equal as empty
        // lists.
        ASSERT_EQ(total.size(), 4);
        EXPECT_EQ(Textos(folha.value(QStringLiteral("total"))), total);

        // The header's filter lines, each caption with its value, as the page header has them.
        const QString texto = impresso.value(QStringLiteral("text")).toString();
        const QJsonArray filtros = folha.value(QStringLiteral("filters")).toArray();
        ASSERT_EQ(filtros.size(), 7);
        for (const QJsonValue& filtro : filtros) {
            // Caption and value are searched separately, so the check does not depend on how the
            // page text spaces or orders them.
            const QStringList linha = Textos(filtro);
            EXPECT_TRUE(texto.contains(linha[0])) << linha[0].toStdString();
            EXPECT_TRUE(texto.contains(linha[1])) << linha[1].toStdString();
        }
        // The first letter picks the subtitle: "analitico" gives "Analítico", "sintetico" gives
        // "Sintético". The extra parentheses keep the macro from splitting the list at its commas.
        EXPECT_EQ(Textos(folha.value(QStringLiteral("title"))),
                  (QStringList{QStringLiteral("Conferência de Expedição (Hospitalar)"),
                               QString::fromUtf8(c.layout[0] == 'a' ? "Analítico" : "Sintético")}));
        // Numbers are numbers, dates dates.
        const QStringList tipos = Textos(folha.value(QStringLiteral("types")));
        // Entries join heading and type, so "Peso:int" and "Peso:float" both pass, as a whole
        // weight may read back as an integer.
        for (const QString& coluna : c.colunasNumericas)
            EXPECT_TRUE(tipos.contains(coluna + QStringLiteral(":float"))
                        || tipos.contains(coluna + QStringLiteral(":int")))
                << coluna.toStdString() << " " << tipos.join(' ').toStdString();
        EXPECT_TRUE(tipos.contains(QStringLiteral("Validade:datetime"))) << tipos.join(' ').toStdString();

        // Each number shows as its column on the page, the grand totals included; dates as dates.
        const QJsonObject formatos = folha.value(QStringLiteral("formats")).toObject();
        // With "#,##0.000" a weight of 1234.5 shows as 1,234.500 in an English locale; "0" leaves
        // an ID such as 1234567 ungrouped.
        const struct
        {
            const char* coluna;
            const char* formato;
        } esperados[] = {
            {"Peso", "#,##0.000"},     {"Peso Bruto", "#,##0.000"}, {"Volumes", "0"},    {"Peças", "0"},
            {"ID Rastreio", "0"},      {"ID Pallet", "0"},          {"Nota Saída", "0"}, {"Cliente", "0"},
            {"Validade", "dd/mm/yyyy"}};
        // Comparing with a list of one demands a single format for the whole column; one cell with
        // another format would add a second entry.
        for (const auto& e : esperados)
            EXPECT_EQ(Textos(formatos.value(QString::fromUtf8(e.coluna))),
                      QStringList{QString::fromUtf8(e.formato)})
                << e.coluna;
    }
}

// A period without a box prints one blank page, and its spreadsheet is an empty sheet: no
// headings, no row of zero totals.
TEST_F(BatchSpreadsheetTest, AnEmptyResultGivesAnEmptySheetAsThePdfGivesABlankPage)
{
    // Fixed dates, unlike Periodo(), whose window follows the current day.
    const QStringList vazio = {QStringLiteral("--start"), QStringLiteral("01/01/2001"),
                               QStringLiteral("--end"), QStringLiteral("31/01/2001")};
    for (const char* layout : {"analitico", "sintetico"}) {
        SCOPED_TRACE(layout);
        const QStringList comuns = vazio
                                   + QStringList{QStringLiteral("--layout"), QString::fromLatin1(layout)};
        const QString pdf = Caminho(QStringLiteral("vazio.pdf"));
        const QString planilha = Caminho(QStringLiteral("vazio.xlsx"));
        const Execucao p = Executa(comuns + QStringList{QStringLiteral("--output"), pdf});
        ASSERT_EQ(p.status, 0) << p.erros.toStdString();
        const Execucao x = Executa(comuns + QStringList{QStringLiteral("--output"), planilha});
        ASSERT_EQ(x.status, 0) << x.erros.toStdString();
        // No rows is a success: the status is 0 and the message counts zero.
        EXPECT_EQ(x.saida, QStringLiteral("ven118-pdf: wrote %1 (0 rows)\n").arg(planilha));

        const QJsonObject lido = LeDeVolta(QString::fromLatin1(layout), pdf, planilha);
        EXPECT_TRUE(lido.value(QStringLiteral("pdf"))
                        .toObject()
                        .value(QStringLiteral("text"))
                        .toString()
                        .trimmed()
                        .isEmpty());
        const QJsonObject folha = lido.value(QStringLiteral("xlsx")).toObject();
        EXPECT_EQ(Textos(folha.value(QStringLiteral("sheets"))), QStringList{QStringLiteral("Relatório")});
        // toBool() is false when the key is absent, so a failed read-back cannot pass as an empty
        // sheet.
        EXPECT_TRUE(folha.value(QStringLiteral("empty")).toBool())
            << QJsonDocument(folha).toJson().toStdString();
    }
}

TEST_F(BatchSpreadsheetTest, ASpreadsheetThatCannotBeWrittenFailsAndLeavesNoFile)
{
    // The folder "nao" is never created, so the file cannot be opened for writing.
    const QString saida = Caminho(QStringLiteral("nao/ha.xlsx"));
    const Execucao e = Executa(Periodo() + QStringList{QStringLiteral("--output"), saida});
    // Exactly 1, the program's own failure; a crash or timeout would leave -1.
    EXPECT_EQ(e.status, 1) << e.erros.toStdString();
    EXPECT_TRUE(e.erros.startsWith(QStringLiteral("ven118-pdf: ") + saida
                                   + QStringLiteral(": Error creating output xlsx file")))
        << e.erros.toStdString();
    EXPECT_TRUE(e.saida.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(saida));
}

TEST_F(BatchSpreadsheetTest, ProgressShowsOnATerminalOnly)
{
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    const QString pdf = Caminho(QStringLiteral("terminal.pdf"));
    QStringList argumentos = Periodo()
                             + QStringList{QStringLiteral("--layout"), QStringLiteral("analitico"),
                                           QStringLiteral("--output"), pdf};
    QString comando = QStringLiteral(VEN118_PDF_PATH);
    // script hands the command to a shell as one string, so each argument is put in single quotes.
    // This holds as long as no argument contains an apostrophe.
    for (const QString& a : argumentos)
        comando += QStringLiteral(" '") + a + QLatin1Char('\'');
    QProcess terminal;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ambiente.insert(QStringLiteral("VEN118_SETTINGS"), Caminho(QStringLiteral("ven118.ini")));
    terminal.setProcessEnvironment(ambiente);
    // -q drops script's own messages, -e returns the command's exit status, which the check below
    // relies on, and -c gives the command. The typescript goes to /dev/null.
    terminal.start(script, {QStringLiteral("-qec"), comando, QStringLiteral("/dev/null")});
    ASSERT_TRUE(terminal.waitForFinished(300000));
    ASSERT_EQ(terminal.exitCode(), 0);
    // On a terminal, standard output and standard error arrive merged, so the checks look for
    // fragments instead of comparing the whole text.
    const QString tela = QString::fromUtf8(terminal.readAllStandardOutput());
    EXPECT_TRUE(tela.contains(QStringLiteral("\rven118-pdf: reading rows ..."))) << tela.toStdString();
    EXPECT_TRUE(tela.contains(QStringLiteral(" pages written"))) << tela.toStdString();
    // The line is cleared before the result, which starts a line of its own.
    EXPECT_TRUE(tela.contains(QRegularExpression(QStringLiteral("\r +\rven118-pdf: wrote "))))
        << tela.toStdString();
}

TEST(BatchProgressTest, RewritesOneLineAndClearsIt)
{
    for (const bool terminal : {true, false}) {
        std::FILE* arquivo = std::tmpfile();
        ASSERT_NE(arquivo, nullptr);
        {
            // The inner scope destroys progresso before the file is rewound, so what it writes up
            // to its end is included in the text read back.
            BatchProgress progresso(arquivo, terminal);
            progresso.readingRows();
            progresso.writingPages(10, 1, true, 1);
        }
        std::rewind(arquivo);
        char buffer[512] = {};
        // Reads at most 511 bytes; the expected text takes 124.
        const size_t lidos = std::fread(buffer, 1, sizeof buffer - 1, arquivo);
        std::fclose(arquivo);
        const QString escrito = QString::fromUtf8(buffer, qsizetype(lidos));
        if (!terminal) {
            EXPECT_TRUE(escrito.isEmpty()) << escrito.toStdString();
            continue;
        }
        const QString ultima = QStringLiteral("ven118-pdf: 10 rows read, 1 of 1 pages written");
        // Each text starts with a carriage return and overwrites the last. The first is 28
        // characters and the second 46, so nothing of the first remains; 46 spaces between
        // carriage returns then blank the line and leave the cursor at its start.
        EXPECT_EQ(escrito, QStringLiteral("\rven118-pdf: reading rows ...\r") + ultima + QLatin1Char('\r')
                               + QString(ultima.size(), QLatin1Char(' ')) + QLatin1Char('\r'));
    }
}

} // namespace
