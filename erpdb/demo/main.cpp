// erp-demo-db: creates the demo ERP database in a folder.
#include "erpdb/demo/demogenerator.h"
#include "erpdb/demo/postgrescopy.h"
#include "erpdb/demo/settingsfile.h"
#include "erpdb/postgresschema.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"
#include "platform/io/atomicfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: erp-demo-db [--boxes N] [--settings FILE] [--user NAME] DIR\n"
    "       erp-demo-db [--boxes N] [--settings FILE] [--user NAME] --postgres CONNINFO\n"
    "  Creates the demo ERP database in DIR (replacing one that is there only once the new\n"
    "  one is complete), or in the PostgreSQL database CONNINFO names (libpq's form, e.g.\n"
    "  \"host=/run/postgresql dbname=erp\"), replacing one that is there, and its installation\n"
    "  settings file (default DIR/ven118.ini, or ven118.ini in the current folder for a\n"
    "  server). N, from 1 to 10000000, defaults to 20000.\n";

constexpr long long kMaxBoxes = 10000000;

// A whole number from 1 to kMaxBoxes, digits only: "1e6" or "12abc" are typing errors.
bool parseBoxes(const std::string& text, long long& boxes)
{
    // Eight digits are enough for kMaxBoxes and keep the sum far from overflow. On failure boxes
    // is left unchanged.
    if (text.empty() || text.size() > 8)
        return false;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxBoxes)
        return false;
    boxes = value;
    return true;
}

// Takes the local calendar date and counts it as a UTC midnight, so the division by 86400 is exact
// and the time zone cannot shift the day: any local time on 2 January 1970 gives 1.
long long localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::tm utcMidnight{};
    utcMidnight.tm_year = local.tm_year;
    utcMidnight.tm_mon = local.tm_mon;
    utcMidnight.tm_mday = local.tm_mday;
    return static_cast<long long>(timegm(&utcMidnight) / 86400);
}

// The files of a database folder, main file last: it is what makes the folder a database.
std::vector<std::string> databaseFiles()
{
    std::vector<std::string> names;
    for (const auto& schema : erpdb::schemaNames())
        names.push_back(std::filesystem::path(erpdb::schemaFilePath("", schema)).filename().string());
    names.push_back(erpdb::kMainFileName);
    return names;
}

QString inFolder(const std::string& dir, const std::string& name)
{
    return QString::fromStdString((std::filesystem::path(dir) / name).string());
}

// Builds in a folder beside the older database's files; the files are moved over them
// only once the new database is complete, so a failure leaves the older one as it was.
// finish runs on the complete tables: indexes for a database of files, the copy for a server.
void buildDatabase(const std::string& staging, long long boxes, const std::string& user,
                   const std::function<double()>& seconds, const std::function<void(sqlite3*)>& finish)
{
    const std::string mainPath = (std::filesystem::path(staging) / erpdb::kMainFileName).string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(mainPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed. The
        // message is copied first because it belongs to the handle; a null handle means memory ran
        // out, and closing it does nothing.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    try {
        // Trades crash protection for speed. Without a journal SQLite cannot reliably undo
        // changes, so a failed build must be discarded whole, never continued.
        erpdb::execute(db, "pragma journal_mode = off; pragma synchronous = off");
        erpdb::attachSchemas(db, staging);
        // Attached databases have settings of their own, so these can only be changed once the
        // schemas are attached.
        for (const auto& schema : erpdb::schemaNames())
            erpdb::execute(db, "pragma " + schema + ".journal_mode = off; pragma " + schema
                                   + ".synchronous = off");
        erpdb::createTables(db);
        erpdb::DemoGenerator generator(db, boxes, user);
        const auto counts = generator.generate(localToday(), [&](long long done, long long total) {
            std::fprintf(stderr, "erp-demo-db: %lld of %lld boxes (%.1f s)\n", done, total, seconds());
        });
        // Runs after the generator has committed and while the connection is still open.
        finish(db);
        std::printf("erp-demo-db: %lld companies, %lld clients, %lld products, %lld load lists, "
                    "%lld invoices, %lld order items, %lld boxes\n",
                    counts.companies, counts.clients, counts.products, counts.loadLists, counts.invoices,
                    counts.orderItems, counts.boxes);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    // Closing fails while a statement is still open. Throwing here stops the caller before it goes
    // on to use the files.
    if (sqlite3_close(db) != SQLITE_OK)
        throw std::runtime_error("cannot close the new database " + mainPath);
}

// A folder of its own under the system's temporary folder, removed with the object.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string, which then holds
        // the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "erp-demo-db.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        // The overload with an error code is used because an exception must not leave a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The demo, generated as SQLite files, copied into the server's tables; the demo user
// logs on to the server with a role of its own, as the firm's users do. Returns that role.
std::string loadIntoPostgres(sqlite3* db, const std::string& conninfo, const std::string& user,
                             const std::string& password, const std::string& rolePassword)
{
    erpdb::PgLink link(conninfo);
    // CASCADE also drops what the schemas contain and what depends on it; IF EXISTS lets the first
    // load into an empty database pass.
    link.execute(
        "DROP SCHEMA IF EXISTS norva, norva_fis, norva_fin, norva_ven, norva_mat, norva_pcp CASCADE");
    erpdb::createPostgresTables(link, rolePassword);
    erpdb::copyToPostgres(db, link);
    const std::string logOnRole = erpdb::createPostgresUser(link, user, password);
    // Built after the copy, so that the rows go in without updating indexes one by one; ANALYZE
    // then gathers the planner's statistics from the full tables.
    erpdb::createPostgresIndexes(link);
    link.execute("ANALYZE");
    return logOnRole;
}

// The demo into a PostgreSQL server, generated first in a temporary folder.
int runPostgres(const std::string& conninfo, long long boxes, const std::string& user, std::string settings,
                const std::function<double()>& seconds)
{
    if (settings.empty())
        settings = std::filesystem::absolute("ven118.ini").string();
    // Checked before any work, so a refusal comes before the server's existing schemas are
    // dropped.
    io::AtomicFile::refuseUnlessRegular(QString::fromStdString(settings));
    // Both passwords are made anew for each load, so the settings file has to come from the same
    // run as the roles on the server.
    const std::string rolePassword = erpdb::randomPassword();
    const std::string userPassword = erpdb::randomPassword();
    // The SQLite files only feed the copy; they go when this function ends, also through an
    // exception.
    const TemporaryFolder staging;
    std::string logOnRole;
    // The callback runs inside buildDatabase(), so logOnRole is set by the time that returns.
    buildDatabase(staging.path(), boxes, user, seconds, [&](sqlite3* db) {
        std::fprintf(stderr, "erp-demo-db: copying to the server (%.1f s)\n", seconds());
        logOnRole = loadIntoPostgres(db, conninfo, user, userPassword, rolePassword);
    });
    erpdb::writePostgresSettingsFile(settings, conninfo, logOnRole, userPassword, rolePassword);
    std::printf("erp-demo-db: loaded into the server in %.1f s; settings in %s\n", seconds(),
                settings.c_str());
    return 0;
}

long long totalSize(const std::string& dir)
{
    namespace fs = std::filesystem;
    // Size in bytes; file_size throws if a file is missing.
    long long size = static_cast<long long>(fs::file_size(fs::path(dir) / erpdb::kMainFileName));
    for (const auto& schema : erpdb::schemaNames())
        size += static_cast<long long>(fs::file_size(erpdb::schemaFilePath(dir, schema)));
    return size;
}

// Returns 2 for a wrong command line and 0 on success; failures are thrown and become 1 in main().
int run(int argc, char** argv)
{
    long long boxes = 20000;
    std::string dir, settings, postgres, user = "norva$admin";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, matches none of these branches and ends in the
        // usage text, as does a second folder.
        if (arg == "--boxes" && i + 1 < argc) {
            if (!parseBoxes(argv[++i], boxes)) {
                std::cerr << "erp-demo-db: --boxes takes a whole number from 1 to " << kMaxBoxes << ", not \""
                          << argv[i] << "\"\n";
                return 2;
            }
        } else if (arg == "--settings" && i + 1 < argc)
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
    // True when both or neither are given: exactly one target is required.
    if (dir.empty() == postgres.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    if (!postgres.empty())
        return runPostgres(postgres, boxes, user, settings, seconds);
    // Made absolute so that the path passed to the settings file does not depend on the current
    // folder.
    dir = std::filesystem::absolute(dir).string();
    if (settings.empty())
        settings = (std::filesystem::path(dir) / "ven118.ini").string();

    std::filesystem::create_directories(dir);
    // All targets are checked before the long build starts, not when the files are about to be
    // replaced.
    for (const std::string& name : databaseFiles())
        io::AtomicFile::refuseUnlessRegular(inFolder(dir, name));
    io::AtomicFile::refuseUnlessRegular(QString::fromStdString(settings));

    // Lies inside the target folder, which normally keeps it on the same file system, so finished
    // files can be moved rather than copied. Its destructor removes what is left in it.
    QTemporaryDir staging(QDir(QString::fromStdString(dir)).filePath(QStringLiteral(".erp-demo-db.XXXXXX")));
    if (!staging.isValid())
        throw std::runtime_error("cannot create a folder in " + dir + ": "
                                 + staging.errorString().toStdString());
    buildDatabase(staging.path().toStdString(), boxes, user, seconds, [&](sqlite3* db) {
        std::fprintf(stderr, "erp-demo-db: indexing and analysing (%.1f s)\n", seconds());
        // Indexing after the inserts is faster than maintaining the indexes for each row, and
        // analyze needs both rows and indexes in place.
        erpdb::createIndexes(db);
        erpdb::execute(db, "analyze");
    });
    // buildDatabase() has closed its connection by now, so the files are complete when they are
    // moved.
    for (const std::string& name : databaseFiles())
        io::AtomicFile::replace(inFolder(staging.path().toStdString(), name), inFolder(dir, name));

    const std::string mainPath = (std::filesystem::path(dir) / erpdb::kMainFileName).string();
    // Written last, so a failed build leaves earlier settings as they were.
    erpdb::writeSettingsFile(settings, mainPath, user);
    std::printf("erp-demo-db: %s, %.1f MB in %.1f s; settings in %s\n", mainPath.c_str(),
                static_cast<double>(totalSize(dir)) / 1e6, seconds(), settings.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Catching here also guarantees that the stack is unwound, so the temporary folders of run()
    // are removed after a failure.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "erp-demo-db: " << e.what() << "\n";
        return 1;
    }
}
