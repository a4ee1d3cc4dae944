// Opens and walks twice a wide SQLite result through db::Query, or through the raw
// sqlite3 API, and prints the time and the peak memory of the process.
//
//   db_fetch_bench generate FILE [ROWS]   creates the table "shipment" in FILE
//   db_fetch_bench client FILE            db::Query: open once, walk the rows twice
//   db_fetch_bench raw FILE               sqlite3: run and walk the statement twice
//   db_fetch_bench raw-once FILE          sqlite3: run and walk the statement once

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include "processfigures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Compares the cost of reading a wide SQLite result through db::Query with reading it through
// sqlite3 directly. One mode fills the table with rows computed from the row number alone; the
// reading modes then run the same select text over it. walkClient and walkRaw both reduce the
// values to one number, guided by the same table of column kinds, so equal work can be told by
// equal checksums. main times the chosen mode from before the file is opened until its branch has
// been left.
const char* const selectAll =
    "select romaneio, nota, serie, cliente, cliente_nome, produto, produto_descricao, origem,"
    " lote, anvisa, pallet, data_emissao, data_validade, gravado_em, volumes, pecas,"
    " peso_liquido, peso_bruto, tara, caixa from shipment order by id";

// Must match both the select list and the length of kinds, since both walks index all three by the
// same column number.
constexpr int columnCount = 20;

// Column kinds in the order of selectAll: i integer, f float, t text, d date.
const char kinds[] = "iiiititittidddffffft";

// SQLITE_ROW and SQLITE_DONE are normal results of a step, so they pass like SQLITE_OK. Anything
// else ends the process with status 1, so callers need no error path of their own.
void check(int rc, sqlite3* handle)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(handle));
        std::exit(1);
    }
}

void generate(const char* file, int rows)
{
    // An existing file is dropped first, because the create table below would fail if the table
    // were already there.
    std::remove(file);
    sqlite3* handle = nullptr;
    check(sqlite3_open(file, &handle), handle);
    // The trailing "begin" opens one transaction around all the inserts, closed by the "commit"
    // below. Without it SQLite would commit each row separately, which is far slower.
    check(sqlite3_exec(handle,
                       "create table shipment(id integer primary key, romaneio integer, nota integer,"
                       " serie integer, cliente integer, cliente_nome varchar(60), produto integer,"
                       " produto_descricao varchar(80), origem integer, lote varchar(20),"
                       " anvisa varchar(20), pallet integer, data_emissao date, data_validade date,"
                       " gravado_em timestamp, volumes numeric, pecas numeric, peso_liquido numeric,"
                       " peso_bruto numeric, tara numeric, caixa varchar(20));"
                       "begin",
                       nullptr, nullptr, nullptr),
          handle);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(handle,
                             "insert into shipment values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
                             &insert, nullptr),
          handle);
    const QDate start(2024, 1, 1);
    for (int row = 0; row < rows; ++row) {
        const int client = row % 1000;
        const int product = row % 500;
        const std::string clientName = "CLIENTE HOSPITALAR " + std::to_string(client) + " LTDA";
        const std::string description = "PRODUTO CONGELADO CAIXA " + std::to_string(product) + " KG";
        const std::string lot = "L" + std::to_string(row / 20);
        const std::string anvisa = "ANV" + std::to_string(product * 7);
        // The date advances one day every 5000 rows: row 12345 gives 12345 / 5000 = 2, so
        // 2024-01-03. The expiry lies 365 days later, 2025-01-02.
        const std::string issued = start.addDays(row / 5000).toString(Qt::ISODate).toStdString();
        const std::string expiry = start.addDays(365 + row / 5000).toString(Qt::ISODate).toStdString();
        // The minute runs from 10 to 59, so it has two digits without padding: row 12345 gives 10
        // + 45 = 55, hence "10:55:00".
        const std::string stamp = issued + " 10:" + std::to_string(10 + row % 50) + ":00";
        // Adding 100000000 keeps the label at ten characters for rows below 900 million: row 42
        // becomes "9100000042".
        const std::string box = "9" + std::to_string(100000000 + row);
        // SQLite numbers parameters from 1. The binds below must follow the column order of the
        // create table, id first, because the insert names no columns.
        int at = 1;
        sqlite3_bind_int(insert, at++, row + 1);
        sqlite3_bind_int(insert, at++, row / 200);
        sqlite3_bind_int(insert, at++, row / 40);
        sqlite3_bind_int(insert, at++, 1);
        sqlite3_bind_int(insert, at++, client);
        // SQLITE_TRANSIENT makes SQLite take its own copy. The strings die at the end of each
        // turn, while a reset statement keeps its bindings.
        sqlite3_bind_text(insert, at++, clientName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, at++, product);
        sqlite3_bind_text(insert, at++, description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, at++, row % 300);
        sqlite3_bind_text(insert, at++, lot.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, at++, anvisa.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, at++, row / 48);
        sqlite3_bind_text(insert, at++, issued.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, at++, expiry.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, at++, stamp.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, at++, 1);
        sqlite3_bind_int(insert, at++, 10 + row % 7);
        // Net weight cycles through 13 values from 18.5 to 21.5, and gross is net plus the tare of
        // 1.25. Row 8 gives 20.5 and 21.75. Quarters are exact in binary, so adding them up brings
        // no rounding.
        sqlite3_bind_double(insert, at++, 18.5 + (row % 13) * 0.25);
        sqlite3_bind_double(insert, at++, 19.75 + (row % 13) * 0.25);
        sqlite3_bind_double(insert, at++, 1.25);
        sqlite3_bind_text(insert, at++, box.c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(insert), handle);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    // The statement goes before the connection, since sqlite3_close refuses to close a handle that
    // still has open statements.
    sqlite3_finalize(insert);
    check(sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr), handle);
    sqlite3_close(handle);
}

// One walk reads every value in its natural type, as a report does.
double walkClient(db::Query& query)
{
    // The fields are fetched once and reused for every row, which keeps looking them up out of the
    // cost per value.
    std::vector<db::Field> fields;
    for (int i = 0; i < columnCount; ++i)
        fields.push_back(query.field(i));
    double sum = 0;
    // Starting with first() lets the same open query be walked again after an earlier walk has
    // left it at the end.
    for (query.first(); !query.eof(); query.next()) {
        for (int i = 0; i < columnCount; ++i) {
            switch (kinds[i]) {
            case 'i':
                sum += static_cast<double>(fields[i].asInteger());
                break;
            case 'f':
                sum += fields[i].asFloat();
                break;
            case 'd':
                sum += fields[i].asDateTime().date().day();
                break;
            default:
                sum += static_cast<double>(fields[i].asString().size());
                break;
            }
        }
    }
    return sum;
}

// Prepares, runs and finalizes the statement on each call, so a second call makes SQLite execute
// the query again, whereas walkClient goes over a result that is already open.
double walkRaw(sqlite3* handle)
{
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(handle, selectAll, -1, &statement, nullptr), handle);
    double sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < columnCount; ++i) {
            switch (kinds[i]) {
            case 'i':
                sum += static_cast<double>(sqlite3_column_int64(statement, i));
                break;
            case 'f':
                sum += sqlite3_column_double(statement, i);
                break;
            case 'd':
                // The day starts at offset 8 of yyyy-mm-dd, and atoi stops at the first character
                // that is not a digit: "2024-01-03 10:55:00" gives 3, the same as the day() taken
                // in walkClient. The text must therefore hold a full date.
                sum += std::atoi(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)) + 8);
                break;
            default:
                // Asking for the text first makes the byte count that follows the length of the
                // UTF-8 text, without its terminator.
                sqlite3_column_text(statement, i);
                sum += sqlite3_column_bytes(statement, i);
                break;
            }
        }
    }
    sqlite3_finalize(statement);
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s generate|client|raw|raw-once FILE [ROWS]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const char* file = argv[2];
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    // Stays 0 except in client mode, the one mode that times opening separately.
    qint64 openedAt = 0;
    if (mode == "generate") {
        generate(file, argc > 3 ? std::atoi(argv[3]) : 1000000);
    } else if (mode == "client") {
        db::Connection connection;
        connection.setName(QStringLiteral("Data_Base"));
        connection.setDriver(QStringLiteral("QSQLITE"));
        connection.setParameters({QStringLiteral("SERVER NAME=") + QString::fromLocal8Bit(file)});
        db::Query query;
        // The query finds its connection by this name, so it must equal the one given to setName
        // above.
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(QString::fromLatin1(selectAll));
        query.open();
        openedAt = timer.elapsed();
        sum += walkClient(query);
        sum += walkClient(query);
    } else if (mode == "raw" || mode == "raw-once") {
        sqlite3* handle = nullptr;
        // Read-only and without the create flag, so a wrong path is reported instead of leaving a
        // new empty database behind.
        check(sqlite3_open_v2(file, &handle, SQLITE_OPEN_READONLY, nullptr), handle);
        sum += walkRaw(handle);
        if (mode == "raw")
            sum += walkRaw(handle);
        sqlite3_close(handle);
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    // The locals of the branch are gone by now, so the total also includes closing the query and
    // the connection. Client and raw each add up two walks and can be compared directly; raw-once
    // adds up one and shows half of that.
    std::printf("%s: %lld ms (open %lld ms), peak %ld kB, checksum %.0f\n", mode.c_str(),
                static_cast<long long>(timer.elapsed()), static_cast<long long>(openedAt),
                benchfigures::peakKilobytes(), sum);
    return 0;
}
