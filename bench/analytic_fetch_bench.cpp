// Times the analytic data set's query and fetch on the installation's database, whichever
// backend its settings name, as ven118-pdf logs on to it:
//   analytic_fetch_bench [--qt-driver] SETTINGS FROM TO
//                                             dates as yyyy-MM-dd; company 1, no other filter;
//                                             --qt-driver runs PostgreSQL through Qt's driver
//   analytic_fetch_bench --sql SETTINGS       prints the statement for the settings' dialect
// It prints the rows, wall and CPU time of the open (query and every row fetched) and the
// process's peak memory.
#include "batchdatabase.h"
#include "reports/ParametrosExpedicao.h"
#include "reports/RelatorioExpedicao.h"

#include "data/InstallationSettings.h"
#include "data/U_Datamodule_Library.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Logs on again with Qt's driver under the statements, as the settings' user.
void useQtDriver(const QString& settingsPath)
{
    db::Connection& connection = *DataModule_Library->Database1;
    connection.close();
    connection.setParameters(connection.parameters() << QStringLiteral("NATIVE POSTGRESQL=FALSE"));
    connection.open();
    db::Query logOn;
    logOn.setDatabaseName(QString::fromLatin1(DataBaseName));
    logOn.setSql(QStringLiteral("select norva_logon(:usuario)"));
    logOn.param(QStringLiteral("usuario")).setText(InstallationSettings::load(settingsPath).userName);
    logOn.execute();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QStringList arguments = application.arguments();
    const bool qtDriver = arguments.size() > 1 && arguments[1] == QLatin1String("--qt-driver");
    if (qtDriver)
        arguments.removeAt(1);
    const bool printSql = arguments.size() == 3 && arguments[1] == QLatin1String("--sql");
    if (!printSql && arguments.size() != 4) {
        std::fprintf(stderr, "usage: analytic_fetch_bench [--qt-driver] SETTINGS FROM TO | --sql SETTINGS\n");
        return 2;
    }
    try {
        const BatchDatabase database(arguments[printSql ? 2 : 1], 1);
        if (qtDriver)
            useQtDriver(arguments[1]);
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
        const double cpu = cpuSeconds();
        query.open();
        std::printf("%d rows: %.2f s wall, %.2f s CPU; peak RSS %.0f MB\n", query.recordCount(),
                    wall.nsecsElapsed() / 1e9, cpuSeconds() - cpu, peakKilobytes() / 1024.0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "analytic_fetch_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
