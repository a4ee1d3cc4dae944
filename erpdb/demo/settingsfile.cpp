#include "erpdb/demo/settingsfile.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <random>
#include <stdexcept>

namespace erpdb {
namespace {

// Writes text whole, readable only by its owner from the first byte on.
void writeOwnerOnly(const std::string& path, const std::string& text)
{
    namespace fs = std::filesystem;
    const fs::path file(path);
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    const fs::path temporary = file.string() + ".new";
    {
        // Created empty and closed to the group and others before any secret is written.
        std::ofstream(temporary, std::ios::trunc).close();
        fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        std::ofstream out(temporary, std::ios::trunc);
        out << text;
        if (!out.flush())
            throw std::runtime_error("cannot write the settings file " + path);
    }
    fs::rename(temporary, file);
}

} // namespace

std::string randomPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device device;
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string password;
    for (int i = 0; i < 24; ++i)
        password += alphabet[pick(device)];
    return password;
}

void writeSettingsFile(const std::string& path, const std::string& serverName, const std::string& userName)
{
    writeOwnerOnly(path, "[database]\n"
                         "driver=QSQLITE\n"
                         "server_name=" + serverName + "\n"
                         "user_name=" + userName + "\n"
                         "password=" + randomPassword() + "\n"
                         "role_password=" + randomPassword() + "\n");
}

void writePostgresSettingsFile(const std::string& path, const std::string& conninfo, const std::string& userName,
                               const std::string& password, const std::string& rolePassword)
{
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(conninfo.c_str(), &error), &PQconninfoFree);
    if (!options) {
        const std::string message = error ? error : "invalid connection string";
        PQfreemem(error);
        throw std::runtime_error(message);
    }
    // What the string leaves out, the environment gives, as libpq itself reads it.
    auto value = [&options](const char* keyword, const char* variable) {
        for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
            if (std::strcmp(option->keyword, keyword) == 0 && option->val && *option->val)
                return std::string(option->val);
        }
        const char* fromEnvironment = std::getenv(variable);
        return std::string(fromEnvironment ? fromEnvironment : "");
    };
    std::string lowerUser;
    for (const char c : userName)
        lowerUser += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    writeOwnerOnly(path, "[database]\n"
                         "driver=QPSQL\n"
                         "host_name=" + value("host", "PGHOST") + "\n"
                         "port=" + value("port", "PGPORT") + "\n"
                         "database_name=" + value("dbname", "PGDATABASE") + "\n"
                         "user_name=" + lowerUser + "\n"
                         "password=" + password + "\n"
                         "role_password=" + rolePassword + "\n");
}

} // namespace erpdb
