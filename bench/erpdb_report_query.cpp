// Times the report's shipping statements on a demo database:
//   erpdb_report_query DIR         (DIR made by: erp-demo-db --boxes 1000000 DIR)
//   erpdb_report_query DIR all     the analytic statement alone over every day of the data,
//                                  then its first and last day as dd/mm/yyyy
#include "bench/erpdb_report_sql.h"
#include "erpdb/install.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Measures how long the report's SQL takes on a demo database, without reading the columns of the
// rows. main opens the database, prepares the connection with erpdb::install before any statement
// runs, and asks the data itself for the period and the client to use. It hands each statement to
// runReport, which steps through the whole result and returns the row count and times in this
// struct for printing.
struct Run
{
    long long rows = 0;
    double seconds = 0;
    // Until the first row: what a reader of the rows as they come waits for in any case.
    double firstRow = 0;
};

// Company 1, the days from..to of the data, with an optional client filter.
Run runReport(sqlite3* db, const std::string& sql, const std::string& from, const std::string& to,
              long long client)
{
    // The clock starts before the statement is built, so preparing and binding count towards both
    // times.
    const auto start = std::chrono::steady_clock::now();
    erpdb::Statement query(db, sql);
    // The numbers follow the order in which the named parameters first appear in kReportFrom; a
    // repeated name keeps its number. They are company, first day, last day, client, load and
    // invoice, then product and box. A 0 leaves that filter open.
    query.bind(1, 1.0).bind(2, from).bind(3, to).bind(4, client).bind(5, 0LL).bind(6, 0LL);
    query.bind(7, std::string("0")).bind(8, std::string("0"));
    const auto since = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    Run run;
    while (query.step()) {
        // An empty result never gets here, so firstRow then stays 0.
        if (++run.rows == 1)
            run.firstRow = since();
    }
    run.seconds = since();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    // A second argument other than "all" leaves this false and leads to the usage message.
    const bool whole = argc == 3 && std::string(argv[2]) == "all";
    if (argc != 2 && !whole) {
        std::fprintf(stderr, "usage: erpdb_report_query DIR [all]\n");
        return 2;
    }
    const std::string path = (std::filesystem::path(argv[1]) / erpdb::kMainFileName).string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return 1;
    }
    try {
        erpdb::install(db);
        if (whole) {
            // The first ten characters are yyyy-mm-dd, which sorts as text in date order, so min
            // and max give the first and last day.
            erpdb::Statement period(
                db, "select min(substr(data_emissao, 1, 10)), max(substr(data_emissao, 1, 10))"
                    " from norva_mat.nota_saida");
            period.step();
            const std::string first = period.text(0), last = period.text(1);
            const Run run = runReport(db, erpdb::bench::analyticSql(), first, last, 0);
            const auto ddmmyyyy = [](const std::string& iso) {
                // Cuts by position, so "2026-11-15" becomes "15/11/2026".
                return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
            };
            std::printf("analytic, company 1, all days %lld rows %.3f s %s %s first row %.3f s\n", run.rows,
                        run.seconds, ddmmyyyy(first).c_str(), ddmmyyyy(last).c_str(), run.firstRow);
            sqlite3_close(db);
            return 0;
        }
        // The period ends on the last day found in the data, not today: a last day of 2026-11-15
        // gives a start of 2026-10-16.
        erpdb::Statement last(
            db, "select max(substr(data_emissao, 1, 10)), date(max(substr(data_emissao, 1, 10)), '-30 days')"
                " from norva_mat.nota_saida");
        last.step();
        const std::string to = last.text(0), from = last.text(1);
        // Picks the client with the most invoices over the whole table, whatever the period or
        // company.
        erpdb::Statement client(
            db, "select codigo_cliente from norva_mat.nota_saida group by 1 order by count(*) desc limit 1");
        client.step();
        const long long busiest = client.integer(0);
        // The first two cases differ only in the statement, the first and third only in the
        // client, so each pair shows the effect of one change.
        const struct
        {
            const char* name;
            std::string sql;
            long long client;
        } cases[] = {
            {"analytic, company 1, 30 days", erpdb::bench::analyticSql(), 0},
            {"synthetic, company 1, 30 days", erpdb::bench::syntheticSql(), 0},
            {"analytic, one client, 30 days", erpdb::bench::analyticSql(), busiest},
        };
        for (const auto& c : cases) {
            const Run run = runReport(db, c.sql, from, to, c.client);
            std::printf("%-32s %8lld rows %8.3f s\n", c.name, run.rows, run.seconds);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);
    return 0;
}
