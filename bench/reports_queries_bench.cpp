// Times the report's shipping statements (Q_Analitico, Q_Sintetico) on a demo database, the
// last 30 days of its invoices for company 1:
//   reports_queries_bench DIR [RUNS]     (DIR made by: erp-demo-db --boxes 1000000 DIR)
// Each statement runs three ways, best of RUNS (default 3), wall and CPU time:
//   shell   the sqlite3 shell running the same SQLite text to /dev/null, with the
//           development database's functions loaded as an extension (.load);
//   sqlite  the SQLite C API in this process: prepare, bind, step, read every column;
//   client  our database client: Query::open (all rows fetched into the data set), then
//           every value of every row read back as a variant.
// It prints the statements' query plans first.
//   reports_queries_bench DIR --shell|--psql FROM TO [STATEMENT]
// prints instead the script of STATEMENT (default Q_Analitico) for company 1, FROM to TO
// (yyyy-mm-dd): for `sqlite3 DIR/erp.db < script`, or for `psql` on a server holding the demo.
#include "reports/ParametrosExpedicao.h"
#include "reports/ReportStatements.h"

#include "erpdb/install.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlitehook.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The times start far above any real run, so the first run replaces them. A negative rows means
// the count is not known.
struct Timing
{
    double wall = 1e9;
    double cpu = 1e9;
    long long rows = 0;
};

// who is RUSAGE_SELF for this process with all its threads, or RUSAGE_CHILDREN for child
// processes, which count only once they have ended and been waited for.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Best wall and CPU time of runs calls; a call returns its row count.
Timing best(int runs, int who, const std::function<long long()>& call)
{
    // The two minimums are kept apart and may come from different runs: 1.20 s wall with 1.10 s
    // CPU, then 1.25 s with 1.05 s, give 1.20 and 1.05. The row count is the last run's. With runs
    // at 0 the starting values would remain, which is why main passes at least 1.
    Timing timing;
    for (int i = 0; i < runs; ++i) {
        const double cpu = cpuSeconds(who);
        const auto start = std::chrono::steady_clock::now();
        timing.rows = call();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timing.wall = std::min(timing.wall, wall);
        timing.cpu = std::min(timing.cpu, cpuSeconds(who) - cpu);
    }
    return timing;
}

// Doubles the quotes inside the text and adds one at each end, so O'Neil becomes 'O''Neil'.
QString sqlLiteral(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''"))
           + QLatin1Char('\'');
}

// The shell script: functions, the same parameter values as the client binds, the statement.
QString shellScript(const QString& sql, const ParametrosExpedicao& f)
{
    // The one decimal makes 1 into 1.0, so SQLite sees a real number, as it does when the value is
    // bound as a double. Further decimals are lost: 12.34 would become 12.3.
    const auto number = [](double value) { return QString::number(value, 'f', 1); };
    // The shell evaluates a parameter's value as SQL. The outer double quotes keep it one argument
    // of the command, and the inner single quotes make it a string; without those, 2026-12-01
    // would be worked out as 2026 - 12 - 1 = 2013. The statement is appended rather than passed
    // through arg, so a percent sign followed by a digit in it stays as it is.
    return QStringLiteral(".load %1\n.parameter init\n").arg(QStringLiteral(REPORTS_ERPDB_EXTENSION))
           + QStringLiteral(".parameter set :codigo_empresa %1\n").arg(number(f.codigoEmpresa))
           + QStringLiteral(".parameter set :data_inicial \"%1\"\n")
                 .arg(sqlLiteral(f.dataInicial.toString(Qt::ISODate)))
           + QStringLiteral(".parameter set :data_final \"%1\"\n")
                 .arg(sqlLiteral(f.dataFinal.toString(Qt::ISODate)))
           + QStringLiteral(".parameter set :codigo_cliente %1\n").arg(number(f.codigoCliente))
           + QStringLiteral(".parameter set :sequencial_romaneio %1\n").arg(number(f.sequencialRomaneio))
           + QStringLiteral(".parameter set :nota_saida %1\n").arg(number(f.notaSaida))
           + QStringLiteral(".parameter set :codigo_produto \"%1\"\n").arg(sqlLiteral(f.codigoProduto))
           + QStringLiteral(".parameter set :numero_caixa \"%1\"\n").arg(sqlLiteral(f.numeroCaixa)) + sql
           + QStringLiteral(";\n");
}

// The psql script: the same values as psql variables, which it puts into the text as written.
QString psqlScript(const QString& sql, const ParametrosExpedicao& f)
{
    const auto number = [](double value) { return QString::number(value, 'f', 1); };
    // Quoted twice because \set removes one level: 2026-12-01 is written as '''2026-12-01''', the
    // variable then holds '2026-12-01' with its quotes, and the statement receives a proper SQL
    // string.
    const auto text = [](const QString& value) { return sqlLiteral(sqlLiteral(value)); };
    // Without ON_ERROR_STOP psql would carry on after a failed statement and still exit with 0.
    return QStringLiteral("\\set ON_ERROR_STOP on\n")
           + QStringLiteral("\\set codigo_empresa %1\n").arg(number(f.codigoEmpresa))
           + QStringLiteral("\\set data_inicial %1\n").arg(text(f.dataInicial.toString(Qt::ISODate)))
           + QStringLiteral("\\set data_final %1\n").arg(text(f.dataFinal.toString(Qt::ISODate)))
           + QStringLiteral("\\set codigo_cliente %1\n").arg(number(f.codigoCliente))
           + QStringLiteral("\\set sequencial_romaneio %1\n").arg(number(f.sequencialRomaneio))
           + QStringLiteral("\\set nota_saida %1\n").arg(number(f.notaSaida))
           + QStringLiteral("\\set codigo_produto %1\n").arg(text(f.codigoProduto))
           + QStringLiteral("\\set numero_caixa %1\n").arg(text(f.numeroCaixa)) + sql + QStringLiteral(";\n");
}

// Starts a new sqlite3 process each time, so its figures include starting up, loading the
// extension and compiling the statement as well as running it.
long long runShell(const QString& mainFile, const QString& script)
{
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    // With -bail the shell stops at the first error and exits with a nonzero code, which becomes
    // the exception below.
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), mainFile});
    shell.write(script.toUtf8());
    // The shell runs until its input ends, so without this the wait below, which has no time
    // limit, would never return.
    shell.closeWriteChannel();
    // Waiting also collects the child's CPU time, which best reads through RUSAGE_CHILDREN as soon
    // as this function returns.
    shell.waitForFinished(-1);
    if (shell.exitCode() != 0)
        throw std::runtime_error("sqlite3: " + shell.readAllStandardError().toStdString());
    // The rows went to the null device uncounted; report prints a blank for a negative count.
    return -1;
}

// SQLite numbers parameters from 1 and answers 0 for a name the statement does not use, so the
// same list of values can serve statements that use just some of them.
void bindRaw(sqlite3_stmt* statement, const char* name, const std::function<int(int)>& bind)
{
    const int index = sqlite3_bind_parameter_index(statement, name);
    if (index > 0)
        bind(index);
}

// Compiles, binds, steps and frees the statement within one call, so each timed run covers the
// whole path. The handle must already have the development database's functions, or a statement
// that uses them will not compile.
long long runRaw(sqlite3* handle, const QString& sql, const ParametrosExpedicao& f)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, utf8.constData(), static_cast<int>(utf8.size()), &statement, nullptr)
        != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(handle));
    // Returns a binder that owns its UTF-8 bytes. The binder is gone once bindRaw returns, well
    // before the first step, so SQLITE_TRANSIENT is needed to make SQLite take its own copy.
    const auto text = [statement](const QString& value) {
        const QByteArray bytes = value.toUtf8();
        return [statement, bytes](int i) {
            return sqlite3_bind_text(statement, i, bytes.constData(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT);
        };
    };
    const auto real = [statement](double value) {
        return [statement, value](int i) { return sqlite3_bind_double(statement, i, value); };
    };
    bindRaw(statement, ":codigo_empresa", real(f.codigoEmpresa));
    bindRaw(statement, ":data_inicial", text(f.dataInicial.toString(Qt::ISODate)));
    bindRaw(statement, ":data_final", text(f.dataFinal.toString(Qt::ISODate)));
    bindRaw(statement, ":codigo_cliente", real(f.codigoCliente));
    bindRaw(statement, ":sequencial_romaneio", real(f.sequencialRomaneio));
    bindRaw(statement, ":nota_saida", real(f.notaSaida));
    bindRaw(statement, ":codigo_produto", text(f.codigoProduto));
    bindRaw(statement, ":numero_caixa", text(f.numeroCaixa));
    long long rows = 0;
    // Not a true byte count: it adds text lengths and one for each number other than zero. It
    // exists to make use of every value read, so that the reading cannot be optimised away.
    long long bytes = 0;
    const int columns = sqlite3_column_count(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            // Each value is read in the type it is stored in, so SQLite converts nothing. Nulls
            // and blobs add nothing to the sum.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(statement, c) != 0;
                break;
            case SQLITE_FLOAT:
                bytes += sqlite3_column_double(statement, c) != 0;
                break;
            case SQLITE_TEXT:
                bytes += sqlite3_column_bytes(statement, c);
                break;
            default:
                break;
            }
        }
    }
    // rc still holds the last step's result, so the statement can be freed first and is not leaked
    // when an error is thrown.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(handle));
    // The sum cannot be negative, so this returns rows; the test just ties the result to the
    // values read.
    return bytes >= 0 ? rows : -1;
}

// Needs an open query. Counting the nulls has the same purpose as the sum in runRaw: it makes the
// result depend on each value.
long long walk(db::Query& query)
{
    long long nulls = 0;
    const int rows = query.recordCount();
    const int columns = query.fieldCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            nulls += query.value(r, c).isNull();
    }
    return nulls >= 0 ? rows : -1;
}

// CPU time of reading every value, per column type: where the reading time goes.
void printReadByType(db::Query& query)
{
    // In db::DataType's order.
    const char* const names[] = {"Float", "Integer", "DateTime", "Text",
                                 "Blob",  "Other",   "SmallInt", "Decimal"};
    // The data type is used below as an unchecked index into arrays of this size, so names needs
    // an entry for every value of db::DataType.
    constexpr int kTypes = sizeof names / sizeof names[0];
    double seconds[kTypes] = {};
    int columnsOfType[kTypes] = {};
    for (int c = 0; c < query.fieldCount(); ++c) {
        const int type = static_cast<int>(query.field(c).dataType());
        // Goes down one column at a time, unlike walk, so that a single pair of clock readings
        // covers all of a column's rows. Columns of one type are added up: two Text columns of
        // 0.120 s and 0.080 s print as Text x2 0.200 s.
        long long nulls = 0;
        const double cpu = cpuSeconds(RUSAGE_SELF);
        for (int r = 0; r < query.recordCount(); ++r)
            nulls += query.value(r, c).isNull();
        seconds[type] += cpuSeconds(RUSAGE_SELF) - cpu + (nulls < 0 ? 1 : 0);
        ++columnsOfType[type];
    }
    std::printf("  reading by column type (CPU):");
    for (int t = 0; t < kTypes; ++t) {
        if (columnsOfType[t] > 0)
            std::printf(" %s x%d %.3f s;", names[t], columnsOfType[t], seconds[t]);
    }
    std::printf("\n");
}

// SQLite describes the plan in rows, with the text in the column detail, and does not run the
// statement itself. The query goes through the connection named Data_Base, so run must have set
// that up first.
void printPlan(const QString& name, const QString& sql, const ParametrosExpedicao& f)
{
    db::Query plan;
    plan.setDatabaseName(QStringLiteral("Data_Base"));
    plan.setSql(QStringLiteral("explain query plan ") + sql);
    f.bindTo(plan);
    plan.open();
    std::printf("%s query plan:\n", qPrintable(name));
    for (plan.first(); !plan.eof(); plan.next())
        std::printf("  %s\n", qPrintable(plan.fieldByName(QStringLiteral("detail")).asString()));
}

// The last figure divides CPU times: 1.5 s against the shell's 2.0 s prints 0.75x. The shell's own
// line is passed as both timings and so prints 1.00x.
void report(const char* what, const Timing& t, const Timing& shell)
{
    std::printf("  %-30s %8s rows %7.3f s wall %7.3f s CPU  (%.2fx the shell's CPU)\n", what,
                t.rows < 0 ? "" : std::to_string(t.rows).c_str(), t.wall, t.cpu, t.cpu / shell.cpu);
}

int run(const QString& dir, int runs)
{
    const QString mainFile = QDir(dir).filePath(QString::fromLatin1(erpdb::kMainFileName));
    // The statements call functions that plain SQLite lacks. The hook adds them for the client's
    // connection; the raw handle below gets them from a direct call, and the shell from its .load
    // line.
    db::SqliteHook hook([](sqlite3* handle) { erpdb::install(handle); });
    db::Connection connection;
    connection.setName(QStringLiteral("Data_Base"));
    connection.setDriver(QStringLiteral("QSQLITE"));
    connection.setParameters({QStringLiteral("SERVER NAME=") + mainFile});
    db::Catalogue catalogue;
    AddReportStatements(catalogue);

    db::Query period;
    period.setDatabaseName(QStringLiteral("Data_Base"));
    // The first ten characters are the yyyy-mm-dd part, and dates in that form sort as text in
    // date order, so max finds the latest day.
    period.setSql(QStringLiteral("select max(substr(data_emissao, 1, 10)) LAST from norva_mat.nota_saida"));
    period.open();
    ParametrosExpedicao filtros;
    filtros.codigoEmpresa = 1;
    filtros.dataFinal = QDate::fromString(period.fieldByName(QStringLiteral("LAST")).asString(), Qt::ISODate);
    // A last invoice on 2026-12-31 gives a period starting on 2026-12-01.
    filtros.dataInicial = filtros.dataFinal.addDays(-30);
    std::printf("company 1, %s to %s, best of %d\n\n", qPrintable(filtros.dataInicial.toString(Qt::ISODate)),
                qPrintable(filtros.dataFinal.toString(Qt::ISODate)), runs);

    sqlite3* raw = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a wrong directory is reported as an error instead of
    // leaving a new, empty database there.
    if (sqlite3_open_v2(mainFile.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + mainFile.toStdString());
    erpdb::install(raw);

    for (const QString& name : {QStringLiteral("Q_Analitico"), QStringLiteral("Q_Sintetico")}) {
        const QString sql = catalogue.text(db::Dialect::SQLite, name);
        printPlan(name, sql, filtros);
        const QString script = shellScript(sql, filtros);
        // The shell's CPU time is spent in a child process, hence RUSAGE_CHILDREN; the other ways
        // run in this process and use RUSAGE_SELF.
        const Timing shell = best(runs, RUSAGE_CHILDREN, [&] { return runShell(mainFile, script); });
        const Timing inProcess = best(runs, RUSAGE_SELF, [&] { return runRaw(raw, sql, filtros); });
        db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(sql);
        filtros.bindTo(query);
        const Timing open = best(runs, RUSAGE_SELF, [&] {
            query.open();
            return static_cast<long long>(query.recordCount());
        });
        // Reads the rows left in the query by the timing before it, so the order of these two
        // matters.
        const Timing read = best(runs, RUSAGE_SELF, [&] { return walk(query); });
        // Timed as one span, since the best open and the best read may come from different runs
        // and their sum need not match any real one.
        const Timing both = best(runs, RUSAGE_SELF, [&] {
            query.open();
            return walk(query);
        });
        report("sqlite3 shell to /dev/null", shell, shell);
        report("SQLite C API, every column", inProcess, shell);
        report("client: open (fetch all)", open, shell);
        report("client: read every value", read, shell);
        report("client: open + read", both, shell);
        printReadByType(query);
        std::printf("\n");
    }
    // SQLite refuses to close a handle with unfinished statements; runRaw has freed each of its
    // own by now.
    sqlite3_close(raw);
    return 0;
}

} // namespace

int printScript(const QString& client, const QString& from, const QString& to, const QString& statement)
{
    db::Catalogue catalogue;
    AddReportStatements(catalogue);
    ParametrosExpedicao filtros;
    filtros.codigoEmpresa = 1;
    filtros.dataInicial = QDate::fromString(from, Qt::ISODate);
    filtros.dataFinal = QDate::fromString(to, Qt::ISODate);
    // Checked here because an invalid date would otherwise turn into an empty string in the
    // script.
    if (!filtros.dataInicial.isValid() || !filtros.dataFinal.isValid())
        throw std::runtime_error("dates are yyyy-mm-dd");
    if (!catalogue.names().contains(statement))
        throw std::runtime_error("no statement " + statement.toStdString());
    // Anything but --psql gets the SQLite script; main lets no option through except the two.
    const QString script = client == QLatin1String("--psql")
                               ? psqlScript(catalogue.text(db::Dialect::PostgreSQL, statement), filtros)
                               : shellScript(catalogue.text(db::Dialect::SQLite, statement), filtros);
    // Written with fputs because the SQL may contain percent signs, which printf would take as
    // formats.
    std::fputs(qPrintable(script), stdout);
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The argument count is tested first, so argv[2] is known to exist when it is compared. This
    // mode prints a script without opening the database in DIR.
    if ((argc == 5 || argc == 6)
        && (std::strcmp(argv[2], "--shell") == 0 || std::strcmp(argv[2], "--psql") == 0)) {
        try {
            return printScript(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               QString::fromLocal8Bit(argv[4]),
                               argc == 6 ? QString::fromLocal8Bit(argv[5]) : QStringLiteral("Q_Analitico"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: reports_queries_bench DIR [RUNS] | DIR --shell|--psql FROM TO [STATEMENT]\n");
        return 2;
    }
    try {
        // atoi gives 0 for text that is not a number, and the maximum turns that, a zero or a
        // negative count into one run.
        return run(QString::fromLocal8Bit(argv[1]), argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
