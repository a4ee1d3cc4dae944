// erp-demo-db: creates the demo ERP database in a folder.
#include "erpdb/demo/demogenerator.h"
#include "erpdb/demo/postgrescopy.h"
#include "erpdb/demo/settingsfile.h"
#include "erpdb/postgresschema.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const char* const kUsage =
    "usage: erp-demo-db [--boxes N] [--settings FILE] [--user NAME] DIR\n"
    "       erp-demo-db [--boxes N] [--settings FILE] [--user NAME] --postgres CONNINFO\n"
    "  Creates the demo ERP database in DIR, or in the PostgreSQL database CONNINFO names\n"
    "  (libpq's form, e.g. \"host=/run/postgresql dbname=erp\"), replacing one that is\n"
    "  there, and its installation settings file (default DIR/ven118.ini, or ven118.ini\n"
    "  in the current folder for a server). N defaults to 20000.\n";

long long localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::tm utcMidnight {};
    utcMidnight.tm_year = local.tm_year;
    utcMidnight.tm_mon = local.tm_mon;
    utcMidnight.tm_mday = local.tm_mday;
    return static_cast<long long>(timegm(&utcMidnight) / 86400);
}

void removeDatabase(const std::string& dir)
{
    namespace fs = std::filesystem;
    fs::remove(fs::path(dir) / erpdb::kMainFileName);
    for (const auto& schema : erpdb::schemaNames())
        fs::remove(erpdb::schemaFilePath(dir, schema));
}

// A folder of its own under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "erp-demo-db.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The demo, generated as SQLite files, copied into the server's tables; the demo user
// logs on to the server as itself, as the firm's users do.
void loadIntoPostgres(sqlite3* db, const std::string& conninfo, const std::string& user,
                      const std::string& password, const std::string& rolePassword)
{
    erpdb::PgLink link(conninfo);
    link.execute("DROP SCHEMA IF EXISTS norva, norva_fis, norva_fin, norva_ven, norva_mat, norva_pcp CASCADE");
    erpdb::createPostgresTables(link, rolePassword);
    erpdb::copyToPostgres(db, link);
    erpdb::createPostgresUser(link, user, password);
    erpdb::createPostgresIndexes(link);
    link.execute("ANALYZE");
}

long long totalSize(const std::string& dir)
{
    namespace fs = std::filesystem;
    long long size = static_cast<long long>(fs::file_size(fs::path(dir) / erpdb::kMainFileName));
    for (const auto& schema : erpdb::schemaNames())
        size += static_cast<long long>(fs::file_size(erpdb::schemaFilePath(dir, schema)));
    return size;
}

int run(int argc, char** argv)
{
    long long boxes = 20000;
    std::string dir, settings, postgres, user = "norva$admin";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--boxes" && i + 1 < argc)
            boxes = std::atoll(argv[++i]);
        else if (arg == "--settings" && i + 1 < argc)
            settings = argv[++i];
        else if (arg == "--user" && i + 1 < argc)
            user = argv[++i];
        else if (arg == "--postgres" && i + 1 < argc)
            postgres = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && dir.empty())
            dir = arg;
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (dir.empty() == postgres.empty() || boxes < 1) {
        std::cerr << kUsage;
        return 2;
    }
    std::unique_ptr<TemporaryFolder> staging;
    if (!postgres.empty()) {
        staging = std::make_unique<TemporaryFolder>();
        dir = staging->path();
        if (settings.empty())
            settings = std::filesystem::absolute("ven118.ini").string();
    }
    dir = std::filesystem::absolute(dir).string();
    if (settings.empty())
        settings = (std::filesystem::path(dir) / "ven118.ini").string();
    const std::string rolePassword = erpdb::randomPassword();
    const std::string userPassword = erpdb::randomPassword();

    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    removeDatabase(dir);
    std::filesystem::create_directories(dir);
    const std::string mainPath = (std::filesystem::path(dir) / erpdb::kMainFileName).string();

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(mainPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::cerr << "erp-demo-db: " << (db ? sqlite3_errmsg(db) : "out of memory") << "\n";
        sqlite3_close(db);
        return 1;
    }
    try {
        erpdb::execute(db, "pragma journal_mode = off; pragma synchronous = off");
        erpdb::attachSchemas(db, dir);
        for (const auto& schema : erpdb::schemaNames())
            erpdb::execute(db, "pragma " + schema + ".journal_mode = off; pragma " + schema + ".synchronous = off");
        erpdb::createTables(db);
        erpdb::DemoGenerator generator(db, boxes, user);
        const auto counts = generator.generate(localToday(), [&](long long done, long long total) {
            std::fprintf(stderr, "erp-demo-db: %lld of %lld boxes (%.1f s)\n", done, total, seconds());
        });
        if (postgres.empty()) {
            std::fprintf(stderr, "erp-demo-db: indexing and analysing (%.1f s)\n", seconds());
            erpdb::createIndexes(db);
            erpdb::execute(db, "analyze");
        } else {
            std::fprintf(stderr, "erp-demo-db: copying to the server (%.1f s)\n", seconds());
            loadIntoPostgres(db, postgres, user, userPassword, rolePassword);
        }
        std::printf("erp-demo-db: %lld companies, %lld clients, %lld products, %lld load lists, "
                    "%lld invoices, %lld order items, %lld boxes\n",
                    counts.companies, counts.clients, counts.products, counts.loadLists,
                    counts.invoices, counts.orderItems, counts.boxes);
    } catch (const std::exception& e) {
        std::cerr << "erp-demo-db: " << e.what() << "\n";
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);
    if (!postgres.empty()) {
        erpdb::writePostgresSettingsFile(settings, postgres, user, userPassword, rolePassword);
        std::printf("erp-demo-db: loaded into the server in %.1f s; settings in %s\n", seconds(), settings.c_str());
        return 0;
    }
    erpdb::writeSettingsFile(settings, mainPath, user);
    std::printf("erp-demo-db: %s, %.1f MB in %.1f s; settings in %s\n", mainPath.c_str(),
                static_cast<double>(totalSize(dir)) / 1e6, seconds(), settings.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "erp-demo-db: " << e.what() << "\n";
        return 1;
    }
}
