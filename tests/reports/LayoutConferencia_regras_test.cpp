/*
 * Checks the page-break behaviour of the two report layouts by printing them and handing the
 * output to a separate Python script that judges it. One test prints a large generated set of
 * invoices and expects no differences. Another damages the text of correct pages and expects the
 * script to name each damage, which shows that the script can fail. The last makes sure that
 * unknown text gets a status of its own.
 */
#include "LayoutFixture.h"

#include "platform/report/pdfexport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {

// Only the drawn invoices; notasVariadas adds 22 of fixed shape, so the report holds 182.
constexpr int kNotasSorteadas = 160;

// What confere_bandas.py, which knows the band rules from their description and nothing of
// the layouts' code, finds in a printed report.
struct Conferencia
{
    // Stays -1 when the script did not finish normally. The tests expect 0 for pages that follow
    // the rules, 1 for differences and 2 for text it cannot read.
    int status = -1;
    QJsonObject resumo;
    QString erros;

    // Gives lines such as "page 2, invoice 1, product 100: invoice total missing".
    // FindsEveryDepartureFromTheRules compares the start and the end of these lines, so a change
    // of wording here must be made there too.
    QStringList diferencas() const
    {
        QStringList textos;
        for (const QJsonValue& d : resumo.value("differences").toArray()) {
            const QJsonObject o = d.toObject();
            textos << QStringLiteral("page %1, invoice %2, product %3: %4")
                          .arg(o.value("page").toInt())
                          .arg(o.value("invoice").toString(), o.value("product").toString(),
                               o.value("what").toString());
        }
        return textos;
    }
    // Invoice totals asked (and printed) after a reprint that fell where `onde` says.
    int depoisDaReimpressao(const char* onde, const char* qual = "asked") const
    {
        // A missing key gives 0 at any level, so a caller that compares two of these counts should
        // also check that they are above 0.
        return resumo.value("invoice_totals_after_reprint")
            .toObject()
            .value(onde)
            .toObject()
            .value(qual)
            .toInt();
    }
};

Conferencia confere(const QString& arquivo)
{
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    QProcess script;
    script.start(python,
                 {QStringLiteral(VEN118_SOURCE_DIR "/tests/reports/confere_bandas.py"), "--json", arquivo});
    Conferencia c;
    // A script that cannot be started, runs for over two minutes or crashes leaves the default
    // status, which no test accepts.
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit)
        return c;
    c.status = script.exitCode();
    c.resumo = QJsonDocument::fromJson(script.readAllStandardOutput()).object();
    c.erros = QString::fromUtf8(script.readAllStandardError());
    return c;
}

// Invoices of every size: short ones kept together, long ones of up to six products that run
// over one or two pages, then invoices a page long whose last product is short or long, so the
// breaks fall at every place in a group.
std::vector<LayoutLinha> notasVariadas()
{
    std::vector<LayoutLinha> linhas;
    // Adds one line per box. Twenty consecutive invoices share the fifth value (20 to 39 get 501),
    // and the sixth grows with the list, so it differs on every line.
    const auto produto = [&linhas](int nota, const QString& codigo, int caixas, const QString& peso) {
        for (int c = 0; c < caixas; ++c)
            linhas.push_back({nota, codigo, peso, "1", 500 + nota / 20, 100000 + int(linhas.size())});
    };
    // A fixed seed and a generator written out here give the same invoices on each run and
    // platform, so a failure can be repeated. Unsigned arithmetic wraps on overflow by definition,
    // and the result is taken from the upper bits because the low bits of such a generator repeat
    // quickly.
    unsigned semente = 20261217u;
    const auto sorteia = [&semente](int n) {
        semente = semente * 1103515245u + 12345u;
        return int((semente >> 16) % unsigned(n));
    };
    int nota = 1;
    for (; nota <= kNotasSorteadas; ++nota) {
        // Two draws in three make a long invoice of 2 to 6 products; the others have 1 to 3.
        const bool longa = sorteia(3) > 0;
        const int produtos = longa ? 2 + sorteia(5) : 1 + sorteia(3);
        for (int p = 0; p < produtos; ++p) {
            const QString peso =
                QStringLiteral("%1.%2").arg(1 + sorteia(900)).arg(sorteia(1000), 3, 10, QChar('0'));
            // Codes run from 10 to 99, and steps of 7 keep up to six products of one invoice
            // distinct: invoice 85 gets 95, then 12. In long invoices every second product may
            // have up to 28 boxes, the rest at most 4.
            produto(nota, QString::number(10 + (nota + 7 * p) % 90), 1 + sorteia(longa && p % 2 ? 28 : 4),
                    peso);
        }
    }
    // Each loop adds 11 invoices, growing by one line at a time, so the page end moves step by
    // step through the totals. The first loop puts the long product last, the second a short one.
    for (int caixas = 40; caixas <= 50; ++caixas, ++nota) {
        produto(nota, "10", 2, "1.5");
        produto(nota, "20", caixas, "2.25");
    }
    for (int caixas = 40; caixas <= 50; ++caixas, ++nota) {
        produto(nota, "10", caixas, "1.5");
        produto(nota, "100", 2, "2.25");
    }
    return linhas;
}

class LayoutRegrasTest : public LayoutFixture
{
protected:
    // The text pdftotext -layout gives for the layout's PDF.
    QString texto(LayoutConferencia& layout)
    {
        return textoPdf(layout, m_pasta.filePath(layout.objectName() + ".pdf"));
    }
    QString salva(const QString& texto, const QString& nome)
    {
        QFile arquivo(m_pasta.filePath(nome));
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // The file is flushed and closed when the local QFile is destroyed on return, so the
        // script finds it complete.
        arquivo.write(texto.toUtf8());
        return arquivo.fileName();
    }

    QTemporaryDir m_pasta;
};

TEST_F(LayoutRegrasTest, PagesOfEveryShapeFollowTheBandRules)
{
    const std::vector<LayoutLinha> linhas = notasVariadas();
    for (bool analitico : {true, false}) {
        SCOPED_TRACE(analitico ? "analítico" : "sintético");
        adiciona(linhas, analitico);
        // The two layouts are different classes, and the cast of one operand gives the conditional
        // expression the base class as its common type.
        LayoutConferencia& layout = analitico ? static_cast<LayoutConferencia&>(m_analitico) : m_sintetico;
        const QString pdf = m_pasta.filePath(layout.objectName() + ".pdf");
        report::Generator generator(layout);
        report::PdfExport::write(generator, pdf);
        const Conferencia c = confere(pdf);
        // Fatal, because the counts below mean nothing when the script found differences or
        // failed.
        ASSERT_EQ(c.status, 0) << c.erros.toStdString() << c.diferencas().join('\n').toStdString();
        EXPECT_EQ(c.resumo.value("invoices").toInt(), kNotasSorteadas + 22);
        // The demo reaches every place a break can fall.
        EXPECT_GT(c.resumo.value("products_after_reprint").toInt(), 0);
        for (const char* onde :
             {"inside the last product", "before the product total", "before the invoice total"}) {
            SCOPED_TRACE(onde);
            // Without this check the next line would also pass with 0 printed out of 0 asked.
            EXPECT_GT(c.depoisDaReimpressao(onde), 0);
            EXPECT_EQ(c.depoisDaReimpressao(onde, "printed"), c.depoisDaReimpressao(onde));
        }
    }
}

// The pages of a pdftotext -layout text, each as its lines.
std::vector<QStringList> paginas(const QString& texto)
{
    std::vector<QStringList> todas;
    // pdftotext ends a page with a form feed; skipping empty parts avoids an extra page after the
    // last one.
    for (const QString& pagina : texto.split('\f', Qt::SkipEmptyParts))
        todas.push_back(pagina.split('\n'));
    return todas;
}

QString junta(const std::vector<QStringList>& todas)
{
    QStringList textos;
    for (const QStringList& pagina : todas)
        textos << pagina.join('\n');
    return textos.join('\f');
}

// The index of the first line of a page that prints only four totals, the third being peso.
int linhaDeTotais(const QStringList& pagina, const QString& peso)
{
    for (int i = 0; i < pagina.size(); ++i) {
        // Splitting on runs of spaces makes the test independent of column widths. A line with a
        // label or a code has more than four words and is passed over.
        const QStringList palavras = pagina[i].split(' ', Qt::SkipEmptyParts);
        if (palavras.size() == 4 && palavras[2] == peso)
            return i;
    }
    return -1;
}

// The index of the n-th line of a page that shows the lot every detail line carries.
int linhaDeDetalhe(const QStringList& pagina, int n)
{
    for (int i = 0; i < pagina.size(); ++i) {
        // The counter is only reached on lines that contain the lot, so n counts detail lines and
        // not all lines; 0 gives the first.
        if (pagina[i].contains("L2612345") && n-- == 0)
            return i;
    }
    return -1;
}

TEST_F(LayoutRegrasTest, FindsEveryDepartureFromTheRules)
{
    // Printed pages of one invoice of two products, each changed as a layout that broke a
    // rule would print it.
    struct Caso
    {
        const char* nome;
        int primeiro;
        const char* ultimoProduto;
        int ultimo;
        std::function<void(std::vector<QStringList>&)> muda;
        int pagina;
        const char* diferenca;
    };
    // Every box weighs 1, so the weight in a total equals the number of boxes: 46 + 2 gives
    // "48,000" and 48 + 1 gives "49,000". An ASSERT inside one of these lambdas leaves only the
    // lambda, and the test then goes on to the script.
    const Caso casos[] = {
        {"the invoice total after the reprint left out", 46, "100", 2,
         [](std::vector<QStringList>& p) {
             const int total = linhaDeTotais(p[1], "48,000");
             ASSERT_GE(total, 0);
             p[1].removeAt(total);
         },
         2, "invoice total missing"},
        {"an invoice total under a product that began after the reprint", 48, "20", 1,
         [](std::vector<QStringList>& p) {
             const int total = linhaDeTotais(p[1], "49,000");
             ASSERT_GE(total, 0);
             // The intact page already has a line with these figures that the rules allow. A copy
             // of it directly above reads as the invoice total that should be hidden.
             p[1].insert(total, p[1][total]);
         },
         2, "invoice total printed where the rules hide it"},
        {"no code on the first line under the reprinted header", 48, "20", 1,
         [](std::vector<QStringList>& p) {
             const int primeira = linhaDeDetalhe(p[1], 0);
             ASSERT_GE(primeira, 0);
             QString& linha = p[1][primeira];
             const int inicio = linha.indexOf("20");
             const int fim = linha.indexOf("Descrição 20") + int(qstrlen("Descrição 20"));
             // Replaced by as many spaces as were taken out, so the columns to the right stay
             // where they were.
             linha.replace(inicio, fim - inicio, QString(fim - inicio, ' '));
         },
         2, "product code hidden where the rules print it"},
        {"a code repeated on the product's second line", 46, "100", 2,
         [](std::vector<QStringList>& p) {
             const int segunda = linhaDeDetalhe(p[0], 1);
             ASSERT_GE(segunda, 1);
             // The first detail line shows the product code, so its copy brings the code to the
             // second line as well.
             p[0][segunda] = p[0][linhaDeDetalhe(p[0], 0)];
         },
         1, "product code printed where the rules hide it"},
        {"a description without its code on the product's second line", 46, "100", 2,
         [](std::vector<QStringList>& p) {
             const int segunda = linhaDeDetalhe(p[0], 1);
             ASSERT_GE(segunda, 1);
             QString linha = p[0][linhaDeDetalhe(p[0], 0)];
             const int codigo = linha.indexOf("10 ");
             // Only the two digits of the code are blanked, which leaves the description standing
             // alone in its column.
             p[0][segunda] = linha.replace(codigo, 2, "  ");
         },
         1, "product description printed without its code"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        limpa();
        std::vector<LayoutLinha> linhas(size_t(caso.primeiro), LayoutLinha{1, "10", "1"});
        // Growing the vector appends the lines of the last product behind those of product 10.
        linhas.resize(size_t(caso.primeiro + caso.ultimo), LayoutLinha{1, caso.ultimoProduto, "1"});
        adiciona(linhas);
        const QString impresso = texto(m_analitico);
        const Conferencia intacto = confere(salva(impresso, "intacto.txt"));
        // The unchanged pages must pass first; otherwise a difference found later could not be put
        // down to the change.
        ASSERT_EQ(intacto.status, 0) << intacto.erros.toStdString()
                                     << intacto.diferencas().join('\n').toStdString();
        std::vector<QStringList> mudado = paginas(impresso);
        // The changes index pages 0 and 1 directly, so the box counts must give exactly two pages.
        ASSERT_EQ(mudado.size(), 2u);
        caso.muda(mudado);
        const Conferencia c = confere(salva(junta(mudado), "mudado.txt"));
        EXPECT_EQ(c.status, 1) << c.erros.toStdString();
        const QString esperada = QStringLiteral("page %1, invoice 1, ").arg(caso.pagina);
        bool achou = false;
        // One matching difference is enough, as a single change may lead the script to report
        // others too. The product between start and end is not compared.
        for (const QString& d : c.diferencas())
            achou = achou || (d.startsWith(esperada) && d.endsWith(caso.diferenca));
        EXPECT_TRUE(achou) << c.diferencas().join('\n').toStdString();
    }
}

TEST_F(LayoutRegrasTest, UnreadableTextIsNotTakenForPagesThatFollowTheRules)
{
    const Conferencia c = confere(salva("Relatório\nsem cabeçalho\n", "outro.txt"));
    // Text without a known page header must not come back as 0, or a report printed wrongly
    // throughout could pass as correct.
    EXPECT_EQ(c.status, 2);
    EXPECT_FALSE(c.erros.isEmpty());
}

} // namespace
