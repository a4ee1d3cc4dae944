// The spreadsheet export of a large result, without the windows around it: the rows are opened
// through db::Query, set up on a workbook sheet by the export's own routine
// (framework::exportRows, the typed cells of exportar_excel2) and saved as .xlsx through a
// temporary file, which is when the rows are read and written.
//
//   export_bench analitico DIR OUT.xlsx    Q_Analitico on a demo database made by
//                                          erp-demo-db --boxes N DIR: every invoice of company 1
//   export_bench shipment FILE OUT.xlsx    the 20-column "shipment" table that
//                                          db_fetch_bench generate FILE ROWS writes
//
// Prints wall and CPU (user + system) time of the fetch and of the export, the peak resident
// memory after each, and the size of the file written.

#include "erpdb/install.h"
#include "erpdb/schema.h"
#include "framework/exportrows.h"
#include "framework/exportsave.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlitehook.h"
#include "platform/xlsx/workbook.h"
#include "reports/ParametrosExpedicao.h"
#include "reports/ReportStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Wall and CPU time since the last lap.
class Stopwatch
{
public:
    Stopwatch() { lap(); }

    void lap()
    {
        m_wallStart = std::chrono::steady_clock::now();
        m_cpuStart = cpuSeconds();
    }
    double wall() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wallStart).count();
    }
    double cpu() const { return cpuSeconds() - m_cpuStart; }

private:
    static double cpuSeconds()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
               + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }

    std::chrono::steady_clock::time_point m_wallStart;
    double m_cpuStart = 0;
};

// Q_Analitico over every invoice of company 1 in the demo database in dir.
void prepareAnalitico(db::Query& query, const QString& dir, db::Catalogue& catalogue)
{
    AddReportStatements(catalogue);
    db::Query period;
    period.setDatabaseName(QStringLiteral("Data_Base"));
    period.setSql(QStringLiteral("select min(substr(data_emissao, 1, 10)) FIRST,"
                                 " max(substr(data_emissao, 1, 10)) LAST from norva_mat.nota_saida"));
    period.open();
    ParametrosExpedicao filtros;
    filtros.codigoEmpresa = 1;
    filtros.dataInicial = QDate::fromString(period.fieldByName(QStringLiteral("FIRST")).asString(),
                                            Qt::ISODate);
    filtros.dataFinal = QDate::fromString(period.fieldByName(QStringLiteral("LAST")).asString(), Qt::ISODate);
    std::printf("%s: Q_Analitico, company 1, %s to %s\n", qPrintable(dir),
                qPrintable(filtros.dataInicial.toString(Qt::ISODate)),
                qPrintable(filtros.dataFinal.toString(Qt::ISODate)));
    query.setObjectName(QStringLiteral("Q_Analitico"));
    query.setSql(catalogue.text(db::Dialect::SQLite, QStringLiteral("Q_Analitico")));
    filtros.bindTo(query);
}

void prepareShipment(db::Query& query, const QString& file)
{
    std::printf("%s: shipment\n", qPrintable(file));
    query.setSql(QStringLiteral(
        "select romaneio, nota, serie, cliente, cliente_nome, produto, produto_descricao, origem,"
        " lote, anvisa, pallet, data_emissao, data_validade, gravado_em, volumes, pecas,"
        " peso_liquido, peso_bruto, tara, caixa from shipment order by id"));
}

int run(const QString& kind, const QString& source, const QString& out)
{
    const bool analitico = kind == QLatin1String("analitico");
    db::SqliteHook hook([analitico](sqlite3* handle) {
        if (analitico)
            erpdb::install(handle);
    });
    db::Connection connection;
    connection.setName(QStringLiteral("Data_Base"));
    connection.setDriver(QStringLiteral("QSQLITE"));
    connection.setParameters(
        {QStringLiteral("SERVER NAME=")
         + (analitico ? QDir(source).filePath(QString::fromLatin1(erpdb::kMainFileName)) : source)});
    db::Catalogue catalogue;
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    if (analitico)
        prepareAnalitico(query, source, catalogue);
    else
        prepareShipment(query, source);

    Stopwatch watch;
    query.open();
    const double fetchWall = watch.wall();
    const double fetchCpu = watch.cpu();
    const double fetchPeak = peakMegabytes();

    watch.lap();
    xlsx::Workbook workbook;
    workbook.sheet(0).setName(QStringLiteral("Relatório"));
    workbook.addSheet();
    framework::exportRows(query, workbook.sheet(0));
    const double fillWall = watch.wall();
    framework::saveWorkbookReplacing(workbook, out);
    workbook.sheet(0).clear();
    const double exportWall = watch.wall();
    const double exportCpu = watch.cpu();

    std::printf("%d rows x %d fields\n", query.recordCount(), query.fieldCount());
    std::printf("fetch   %7.2f s wall %7.2f s CPU, peak %.0f MB\n", fetchWall, fetchCpu, fetchPeak);
    std::printf("export  %7.2f s wall %7.2f s CPU (fill %.3f s, save %.2f s), peak %.0f MB\n", exportWall,
                exportCpu, fillWall, exportWall - fillWall, peakMegabytes());
    std::printf("file    %.1f MB\n", static_cast<double>(QFileInfo(out).size()) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4 || (std::strcmp(argv[1], "analitico") != 0 && std::strcmp(argv[1], "shipment") != 0)) {
        std::fprintf(stderr, "usage: export_bench analitico DIR OUT.xlsx\n"
                             "       export_bench shipment FILE OUT.xlsx\n");
        return 2;
    }
    try {
        return run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                   QString::fromLocal8Bit(argv[3]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "export_bench: %s\n", error.what());
        return 1;
    }
}
