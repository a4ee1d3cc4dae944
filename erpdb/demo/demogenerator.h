#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>

namespace erpdb {

// What the demo database holds, for progress and the summary line.
struct DemoCounts
{
    long long companies = 0, clients = 0, products = 0, receptions = 0, loadLists = 0;
    long long orders = 0, invoices = 0, orderItems = 0, itemLots = 0, boxes = 0;
};

// Fills an empty ERP database with the same data on every run of a given day: companies,
// clients, products, load lists, orders and invoices of the last 60 days, boxes.
class DemoGenerator
{
public:
    using Progress = std::function<void(long long boxesDone, long long boxesTotal)>;

    DemoGenerator(sqlite3* db, long long boxes, std::string userName);

    // Runs in one transaction; today is the local date as days since 1970-01-01.
    DemoCounts generate(long long today, const Progress& progress);

private:
    void writeReferenceData();
    void writeShipments(long long today, const Progress& progress);

    sqlite3* m_db;
    long long m_boxes;
    std::string m_userName;
    std::uint64_t m_seed = 0x5eed0118u;
    DemoCounts m_counts;
};

} // namespace erpdb
