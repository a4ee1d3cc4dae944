// Times the analytic data set's query and fetch on a PostgreSQL database holding the demo
// (erp-demo-db --postgres), through the database layer alone: our client on libpq, or Qt's
// driver for comparison. The server is the one libpq's environment names (PGHOST, PGPORT,
// PGUSER); company 1, no other filter.
//   pg_fetch_bench [--qt-driver] DATABASE FROM TO   dates as yyyy-MM-dd
//   pg_fetch_bench --sql                            prints the statement, for psql
// It prints the rows, wall and CPU time of the open (query and every row fetched) and the
// process's peak memory.
#include "reports/ReportStatements.h"

#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"

#include "processfigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();
    const bool qtDriver = arguments.size() > 1 && arguments[1] == QLatin1String("--qt-driver");
    if (qtDriver)
        arguments.removeAt(1);
    db::Catalogue catalogue;
    AddReportPostgresqlStatements(catalogue);
    const QString sql = catalogue.text(db::Dialect::PostgreSQL, QStringLiteral("Q_Analitico"));
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--sql")) {
        std::printf("%s\n", qPrintable(sql));
        return 0;
    }
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: pg_fetch_bench [--qt-driver] DATABASE FROM TO | --sql\n");
        return 2;
    }
    try {
        db::Connection connection;
        connection.setName(QStringLiteral("bench"));
        connection.setDriver(QStringLiteral("QPSQL"));
        QStringList parameters{QStringLiteral("DATABASE NAME=") + arguments[1]};
        if (qtDriver)
            parameters << QStringLiteral("NATIVE POSTGRESQL=FALSE");
        connection.setParameters(parameters);
        db::Query query;
        query.setDatabaseName(QStringLiteral("bench"));
        query.setSql(sql);
        query.param(QStringLiteral("codigo_empresa")).setFloat(1);
        query.param(QStringLiteral("data_inicial")).setDate(QDate::fromString(arguments[2], Qt::ISODate));
        query.param(QStringLiteral("data_final")).setDate(QDate::fromString(arguments[3], Qt::ISODate));
        for (const char* name : {"codigo_cliente", "sequencial_romaneio", "nota_saida"})
            query.param(QLatin1String(name)).setFloat(0);
        for (const char* name : {"codigo_produto", "numero_caixa"})
            query.param(QLatin1String(name)).setText(QStringLiteral("0"));
        QElapsedTimer wall;
        wall.start();
        const double cpu = benchfigures::cpuSeconds();
        query.open();
        std::printf("%d rows: %.2f s wall, %.2f s CPU; peak RSS %.0f MB\n", query.recordCount(),
                    wall.nsecsElapsed() / 1e9, benchfigures::cpuSeconds() - cpu,
                    benchfigures::peakKilobytes() / 1024.0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pg_fetch_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
