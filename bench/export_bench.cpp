// The spreadsheet export of a wide result: the rows of the "shipment" table that
// db_fetch_bench generates, opened through db::Query, written cell by cell into a workbook
// sheet by the export's own routine and saved as .xlsx. Prints the time of each step and the
// peak memory of the process.
//
//   export_bench FILE OUT.xlsx

#include "framework/exportrows.h"
#include "framework/exportsave.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/xlsx/workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: export_bench FILE OUT.xlsx\n");
        return 2;
    }
    db::Connection connection;
    connection.setName(QStringLiteral("Data_Base"));
    connection.setDriver(QStringLiteral("QSQLITE"));
    connection.setParameters({QStringLiteral("SERVER NAME=") + QString::fromLocal8Bit(argv[1])});
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(QStringLiteral(
        "select romaneio, nota, serie, cliente, cliente_nome, produto, produto_descricao, origem,"
        " lote, anvisa, pallet, data_emissao, data_validade, gravado_em, volumes, pecas,"
        " peso_liquido, peso_bruto, tara, caixa from shipment order by id"));

    QElapsedTimer timer;
    timer.start();
    query.open();
    const qint64 opened = timer.restart();
    const long openedPeak = peakKilobytes();

    xlsx::Workbook workbook;
    workbook.sheet(0).setName(QStringLiteral("Relatório"));
    workbook.addSheet();
    framework::exportRows(query, workbook.sheet(0));
    const qint64 filled = timer.restart();
    const long filledPeak = peakKilobytes();

    framework::saveWorkbookReplacing(workbook, QString::fromLocal8Bit(argv[2]));
    const qint64 saved = timer.elapsed();

    std::printf("%d rows x %d fields: open %lld ms (peak %ld kB), cells %lld ms (peak %ld kB),"
                " save %lld ms, export %lld ms, peak %ld kB\n",
                query.recordCount(), query.fieldCount(), static_cast<long long>(opened), openedPeak,
                static_cast<long long>(filled), filledPeak, static_cast<long long>(saved),
                static_cast<long long>(filled + saved), peakKilobytes());
    return 0;
}
