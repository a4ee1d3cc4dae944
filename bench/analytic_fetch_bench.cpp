// Times the analytic data set's query and fetch on the installation's database, whichever
// backend its settings name, as ven118-pdf logs on to it:
//   analytic_fetch_bench SETTINGS FROM TO     dates as yyyy-MM-dd; company 1, no other filter
//   analytic_fetch_bench --sql SETTINGS       prints the statement for the settings' dialect
// It prints the rows, wall and CPU time of the open (query and every row fetched) and the
// process's peak memory, then the time to read every value, twice, and the bytes a row that
// the row store holds, column by column.
#include "batchdatabase.h"
#include "reports/ParametrosExpedicao.h"
#include "reports/RelatorioExpedicao.h"

#include "data/U_Datamodule_Library.h"
#include "platform/db/detail/rowstore.h"
#include "platform/db/query.h"

#include "processfigures.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The row store behind a data set, for its figures.
class StoreFigures : public db::DataSet
{
public:
    static const db::detail::RowStore& of(const db::DataSet& dataSet) { return storeOf(dataSet); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const bool printSql = arguments.size() == 3 && arguments[1] == QLatin1String("--sql");
    if (!printSql && arguments.size() != 4) {
        std::fprintf(stderr, "usage: analytic_fetch_bench SETTINGS FROM TO | --sql SETTINGS\n");
        return 2;
    }
    try {
        const BatchDatabase database(arguments[printSql ? 2 : 1], 1);
        db::Query query;
        query.setDatabaseName(QString::fromLatin1(DataBaseName));
        SetReportCatalogueSql(query, QStringLiteral("Q_Analitico"));
        if (printSql) {
            std::printf("%s\n", qPrintable(query.text()));
            return 0;
        }
        ParametrosExpedicao filtros;
        filtros.codigoEmpresa = 1;
        filtros.dataInicial = QDate::fromString(arguments[2], Qt::ISODate);
        filtros.dataFinal = QDate::fromString(arguments[3], Qt::ISODate);
        filtros.bindTo(query);
        QElapsedTimer wall;
        wall.start();
        const double cpu = benchfigures::cpuSeconds();
        query.open();
        std::printf("%d rows: %.2f s wall, %.2f s CPU; peak RSS %.0f MB\n", query.recordCount(),
                    wall.nsecsElapsed() / 1e9, benchfigures::cpuSeconds() - cpu,
                    benchfigures::peakKilobytes() / 1024.0);

        // The second reading finds the texts converted by the first.
        for (const char* reading : {"first", "second"}) {
            const double readStart = benchfigures::cpuSeconds();
            std::size_t nulls = 0;
            for (int row = 0; row < query.recordCount(); ++row) {
                for (int column = 0; column < query.fieldCount(); ++column)
                    nulls += query.value(row, column).isNull() ? 1 : 0;
            }
            std::printf("every value read, %s time: %.2f s CPU (%zu nulls)\n", reading,
                        benchfigures::cpuSeconds() - readStart, nulls);
        }

        const db::detail::RowStore& store = StoreFigures::of(query);
        const double rows = std::max(1, store.rowCount());
        std::size_t total = 0;
        for (int column = 0; column < store.columnCount(); ++column) {
            const std::size_t bytes = store.column(column).bytes();
            total += bytes;
            std::printf("  %-28s %6.2f bytes a row\n", qPrintable(store.column(column).name()), bytes / rows);
        }
        std::printf("row store: %.1f MB, %.1f bytes a row\n", total / 1048576.0, total / rows);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "analytic_fetch_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
