#include "erpdb/demo/settingsfile.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace erpdb {
namespace {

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

} // namespace

void writeSettingsFile(const std::string& path, const std::string& serverName, const std::string& userName)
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
        out << "[database]\n"
            << "driver=QSQLITE\n"
            << "server_name=" << serverName << "\n"
            << "user_name=" << userName << "\n"
            << "password=" << randomPassword() << "\n"
            << "role_password=" << randomPassword() << "\n";
        if (!out.flush())
            throw std::runtime_error("cannot write the settings file " + path);
    }
    fs::rename(temporary, file);
}

} // namespace erpdb
