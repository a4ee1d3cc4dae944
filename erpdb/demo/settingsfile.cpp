/*
 * Builds the [database] settings for a demo database and writes them to a file, creating its
 * folder first. Both public writers only assemble key and value pairs and pass them to
 * writeDatabaseSection, so the two kinds of file differ just in their keys and values. The SQLite
 * writer draws its passwords here, while the PostgreSQL writer takes them from the caller, who
 * must have given the server the same ones.
 */
#include "erpdb/demo/settingsfile.h"

#include "platform/io/settingsfile.h"

#include <libpq-fe.h>

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace erpdb {
namespace {

// Writes the [database] section whole, readable only by its owner.
void writeDatabaseSection(const std::string& path, const std::vector<std::pair<QString, std::string>>& values)
{
    const QString file = QString::fromStdString(path);
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create the folder " + folder.toStdString());
    const QString section = QStringLiteral("database");
    io::SettingsFile settings;
    for (const auto& [key, value] : values)
        settings.setValue(section, key, QString::fromStdString(value));
    settings.write(file);
}

} // namespace

// The alphabet leaves out l, o, I, O, 0 and 1, which are easily misread when a password is copied
// by hand.
std::string randomPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device device;
    // Both bounds are inclusive and sizeof counts the closing NUL, so the last letter or digit is
    // at sizeof minus 2: 56 characters give 57 bytes and indexes 0 to 55.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string password;
    for (int i = 0; i < 24; ++i)
        password += alphabet[pick(device)];
    return password;
}

void writeSettingsFile(const std::string& path, const std::string& serverName, const std::string& userName)
{
    writeDatabaseSection(path, {{QStringLiteral("driver"), "QSQLITE"},
                                {QStringLiteral("server_name"), serverName},
                                {QStringLiteral("user_name"), userName},
                                {QStringLiteral("password"), randomPassword()},
                                {QStringLiteral("role_password"), randomPassword()}});
}

void writePostgresSettingsFile(const std::string& path, const std::string& conninfo,
                               const std::string& logOnRole, const std::string& password,
                               const std::string& rolePassword)
{
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(conninfo.c_str(), &error), &PQconninfoFree);
    if (!options) {
        // The message belongs to libpq, so it is copied before PQfreemem releases it. It can be
        // null when libpq runs out of memory, hence the fallback text.
        const std::string message = error ? error : "invalid connection string";
        PQfreemem(error);
        throw std::runtime_error(message);
    }
    // What the string leaves out, the environment gives, as libpq itself reads it.
    auto value = [&options](const char* keyword, const char* variable) {
        // The option array ends at an entry with a null keyword. An option present but empty
        // counts as left out: with "host= port=5433" the host comes from PGHOST and the port stays
        // 5433.
        for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
            if (std::strcmp(option->keyword, keyword) == 0 && option->val && *option->val)
                return std::string(option->val);
        }
        const char* fromEnvironment = std::getenv(variable);
        // With neither source the key is still written, with an empty value.
        return std::string(fromEnvironment ? fromEnvironment : "");
    };
    writeDatabaseSection(path, {{QStringLiteral("driver"), "QPSQL"},
                                {QStringLiteral("host_name"), value("host", "PGHOST")},
                                {QStringLiteral("port"), value("port", "PGPORT")},
                                {QStringLiteral("database_name"), value("dbname", "PGDATABASE")},
                                {QStringLiteral("user_name"), logOnRole},
                                {QStringLiteral("password"), password},
                                {QStringLiteral("role_password"), rolePassword}});
}

} // namespace erpdb
