// Times the analytic VEN118 layout over a Q_Analitico-shaped result held by our database
// client, read through LayoutDataSource:
//   layouts_bench [ROWS [PDF_PATH [FETCH_SECONDS [ROUNDS]]]]   (default 1,000,000)
// Prints the fetch time, the first pass (page count), the first, middle and last page, the
// process's peak resident memory and the checkpoints' size; given a path, also every page
// built without drawing, and the whole PDF written on 1 thread (PDF_PATH) and on one per core
// (PDF_PATH.n.pdf, each thread building pages on a copy of the layout), and whether the two
// files are the same bytes. Given FETCH_SECONDS, the rows then reach the report at a steady
// pace over that time, as a query fetched in the background hands them over, and the PDF on
// one thread per core is written in ROUNDS interleaved pairs (default 3): after every row has
// arrived and the pages are counted, and while the rows arrive, counting and building at once.
#include "framework/LayoutDataSource.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/generator.h"
#include "platform/report/pdfexport.h"
#include "reports/LayoutAnalitico.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Invoices of 37 boxes, products of 9, a new load list every 1,000 boxes.
const char* const kLinhas =
    "with recursive n(i) as (select 0 union all select i + 1 from n where i < :linhas - 1)\n"
    "select 500 + i / 1000 SEQUENCIAL_ROMANEIO, '01/12/2026' DATA_EMISSAO, 10000 + i / 37 NOTA_SAIDA,\n"
    "       '1' SERIE, (i / 37) % 300 + 1 CODIGO_CLIENTE,\n"
    "       'Hospital Regional de Campinas ' || ((i / 37) % 300) RAZAO_SOCIAL,\n"
    "       cast(100 + (i / 9) % 240 as text) CODIGO_PRODUTO,\n"
    "       'Dieta Enteral Hiperproteica 1 L ' || ((i / 9) % 240) DESCRICAO_PRODUTO,\n"
    "       1 + i / 250 ID_RASTREIO_ORIGEM, 'L26' || (10000 + i / 250) LOTE,\n"
    "       '1.2345.6789.012-3' CODIGO_ANVISA, 5000 + i / 60 ID_PALLET, '31/03/2027' DATA_VALIDADE,\n"
    "       1.0 VOLUMES, (i % 12) + 1.0 PECAS, 500000 + i NUMERO_CAIXA,\n"
    "       ((i * 7919) % 30000) / 1000.0 + 0.35 PESO_BRUTO, ((i * 7919) % 30000) / 1000.0 PESO,\n"
    "       'NORVA$ADMIN' USUARIO\n"
    "  from n";

double segundosCpu()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

double megabytesPico()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

// Rows of a fetched result released to the report a batch at a time over a given time.
class Chegada
{
public:
    Chegada(int linhas, double segundos)
        : m_linhas(linhas)
    {
        m_thread = std::thread([this, segundos] {
            constexpr int kLote = 4096;
            const auto inicio = std::chrono::steady_clock::now();
            for (int publicadas = 0; publicadas < m_linhas;) {
                publicadas = std::min(m_linhas, publicadas + kLote);
                std::this_thread::sleep_until(
                    inicio + std::chrono::duration<double>(segundos * publicadas / m_linhas));
                {
                    const std::lock_guard<std::mutex> trava(m_mutex);
                    m_publicadas = publicadas;
                }
                m_chegou.notify_all();
            }
        });
    }
    ~Chegada() { m_thread.join(); }

    int publicadas() const
    {
        const std::lock_guard<std::mutex> trava(m_mutex);
        return m_publicadas;
    }
    int espera(int linhas)
    {
        std::unique_lock<std::mutex> trava(m_mutex);
        m_chegou.wait(trava, [&] { return m_publicadas >= std::min(linhas, m_linhas); });
        return m_publicadas;
    }
    bool completa() const { return publicadas() == m_linhas; }

private:
    const int m_linhas;
    mutable std::mutex m_mutex;
    std::condition_variable m_chegou;
    int m_publicadas = 0;
    std::thread m_thread;
};

// The result's rows as far as they have arrived.
class DadosChegando : public report::DataSource
{
public:
    DadosChegando(const db::DataSet& consulta, std::shared_ptr<Chegada> chegada)
        : m_dados(consulta)
        , m_chegada(std::move(chegada))
    {}
    int rowCount() const override { return m_chegada->publicadas(); }
    int waitForRows(int count) override { return m_chegada->espera(count); }
    bool isComplete() const override { return m_chegada->completa(); }
    void seek(int row) override { m_dados.seek(std::min(row, rowCount())); }
    int row() const override { return m_dados.row(); }
    int fieldIndex(const QString& name) const override { return m_dados.fieldIndex(name); }
    QVariant value(int field) const override { return m_dados.value(field); }
    FieldKind fieldKind(int field) const override { return m_dados.fieldKind(field); }

private:
    LayoutDataSource m_dados;
    std::shared_ptr<Chegada> m_chegada;
};

// The analytic layout over rows arriving in `segundos`, written on `threads` threads after
// they all arrived and were counted, or while they arrive; wall seconds from the first row.
double escreveChegando(const db::DataSet& consulta, double segundos, bool durante, int threads,
                       const QString& arquivo)
{
    auto chegada = std::make_shared<Chegada>(consulta.recordCount(), segundos);
    struct Layout
    {
        Layout(const db::DataSet& consulta, std::shared_ptr<Chegada> chegada)
            : dados(consulta, std::move(chegada))
        {
            layout.setCarregadorLogo([] {
                auto logo = std::make_unique<QImage>(240, 64, QImage::Format_RGB32);
                logo->fill(Qt::darkBlue);
                return logo;
            });
            layout.setDataSource(&dados);
            // One print time, so the files of both ways compare byte for byte.
            layout.setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(8, 0)); });
        }
        LayoutBandas bandas;
        DadosChegando dados;
        LayoutAnalitico layout{bandas};
    };
    QElapsedTimer relogio;
    relogio.start();
    Layout original(consulta, chegada);
    original.layout.setCopyMaker([&] {
        auto copia = std::make_shared<Layout>(consulta, chegada);
        copia->layout.copiaDe(original.layout);
        return std::shared_ptr<report::Report>(copia, &copia->layout);
    });
    report::Generator gerador(original.layout);
    if (!durante) {
        chegada->espera(consulta.recordCount());
        gerador.prepare();
    }
    report::PdfExport::write(gerador, arquivo, 0, -1, threads);
    return relogio.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;

    db::Connection conexao;
    conexao.setName(QStringLiteral("Bench"));
    conexao.setDriver(QStringLiteral("QSQLITE"));
    conexao.setParameters({QStringLiteral("SERVER NAME=:memory:")});
    db::Query consulta;
    consulta.setObjectName(QStringLiteral("Q_Analitico"));
    consulta.setDatabaseName(QStringLiteral("Bench"));
    consulta.setSql(QString::fromUtf8(kLinhas));
    consulta.param(QStringLiteral("linhas")).setInteger(linhas);

    QElapsedTimer relogio;
    relogio.start();
    double cpu = segundosCpu();
    consulta.open();
    const double busca = relogio.nsecsElapsed() / 1e9;
    const double buscaCpu = segundosCpu() - cpu;
    const double memoriaDados = megabytesPico();

    LayoutBandas bandas;
    LayoutAnalitico layout(bandas);
    layout.setCarregadorLogo([] { return std::make_unique<QImage>(240, 64, QImage::Format_RGB32); });
    LayoutDataSource dados(consulta);
    layout.setDataSource(&dados);
    // As the report window's layouts do: a copy a thread, so every thread builds pages.
    struct Copia
    {
        explicit Copia(const db::DataSet& consulta)
            : dados(consulta)
        {}
        LayoutBandas bandas;
        LayoutDataSource dados;
        LayoutAnalitico layout{bandas};
    };
    layout.setCopyMaker([&] {
        auto copia = std::make_shared<Copia>(consulta);
        copia->layout.setDataSource(&copia->dados);
        copia->layout.copiaDe(layout);
        return std::shared_ptr<report::Report>(copia, &copia->layout);
    });
    report::Generator gerador(layout);

    relogio.restart();
    cpu = segundosCpu();
    gerador.prepare();
    const double contagem = relogio.nsecsElapsed() / 1e9;
    const double contagemCpu = segundosCpu() - cpu;
    relogio.restart();
    const report::Page primeira = gerador.page(0);
    const double primeiraPagina = relogio.nsecsElapsed() / 1e9;
    relogio.restart();
    gerador.page(gerador.pageCount() / 2);
    const double meio = relogio.nsecsElapsed() / 1e9;
    relogio.restart();
    gerador.page(gerador.pageCount() - 1);
    const double ultima = relogio.nsecsElapsed() / 1e9;

    std::printf("rows %d, fetch %.2f s (%.2f s CPU, peak %.0f MB after fetch)\n", linhas, busca, buscaCpu,
                memoriaDados);
    std::printf(
        "pages %d: count %.2f s (%.2f s CPU), first page %.4f s (first on screen %.2f s after the fetch)\n",
        gerador.pageCount(), contagem, contagemCpu, primeiraPagina, contagem + primeiraPagina);
    std::printf("middle page %.4f s, last page %.4f s, %zu primitives on page 1\n", meio, ultima,
                primeira.primitives().size());
    std::printf("checkpoints %.1f MB, peak RSS %.0f MB\n", double(gerador.checkpointBytes()) / 1e6,
                megabytesPico());
    if (argc < 3)
        return 0;

    relogio.restart();
    cpu = segundosCpu();
    gerador.forEachPage(0, gerador.pageCount() - 1, [](const report::Page&) {});
    std::printf("every page built, not drawn: %.2f s wall, %.2f s CPU\n", relogio.nsecsElapsed() / 1e9,
                segundosCpu() - cpu);
    const QString arquivo = QString::fromLocal8Bit(argv[2]);
    for (const int threads : {1, report::PdfExport::threadCount(0)}) {
        relogio.restart();
        cpu = segundosCpu();
        report::PdfExport::write(gerador, threads == 1 ? arquivo : arquivo + ".n.pdf", 0, -1, threads);
        std::printf("PDF on %d thread(s): %.2f s wall, %.2f s CPU, peak RSS %.0f MB\n", threads,
                    relogio.nsecsElapsed() / 1e9, segundosCpu() - cpu, megabytesPico());
    }
    QFile um(arquivo);
    QFile varios(arquivo + ".n.pdf");
    const bool iguais = um.open(QIODevice::ReadOnly) && varios.open(QIODevice::ReadOnly)
                        && um.readAll() == varios.readAll();
    std::printf("files of 1 and %d threads: %s\n", report::PdfExport::threadCount(0),
                iguais ? "identical" : "DIFFERENT");
    if (argc < 4 || !iguais)
        return iguais ? 0 : 1;

    const double segundos = std::atof(argv[3]);
    const int rodadas = argc > 4 ? std::atoi(argv[4]) : 3;
    const int threads = report::PdfExport::threadCount(0);
    double depois = 1e9;
    double durante = 1e9;
    for (int rodada = 0; rodada < rodadas; ++rodada) {
        depois = std::min(depois,
                          escreveChegando(consulta, segundos, false, threads, arquivo + ".depois.pdf"));
        durante = std::min(durante,
                           escreveChegando(consulta, segundos, true, threads, arquivo + ".durante.pdf"));
    }
    QFile aposChegar(arquivo + ".depois.pdf");
    QFile chegando(arquivo + ".durante.pdf");
    const bool mesmos = aposChegar.open(QIODevice::ReadOnly) && chegando.open(QIODevice::ReadOnly)
                        && aposChegar.readAll() == chegando.readAll() && QFile(arquivo).size() > 0;
    std::printf("rows arriving over %.2f s, PDF on %d threads, best of %d: after the rows and the count "
                "%.2f s, while they arrive %.2f s (%.2fx); files %s\n",
                segundos, threads, rodadas, depois, durante, depois / durante,
                mesmos ? "identical" : "DIFFERENT");
    return mesmos ? 0 : 1;
}
