#include "erpdb/demo/settingsfile.h"

#include "platform/io/settingsfile.h"

#include <QDir>
#include <QFileInfo>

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
    const QString file = QString::fromStdString(path);
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create the folder " + folder.toStdString());
    const QString section = QStringLiteral("database");
    io::SettingsFile settings;
    settings.setValue(section, QStringLiteral("driver"), QStringLiteral("QSQLITE"));
    settings.setValue(section, QStringLiteral("server_name"), QString::fromStdString(serverName));
    settings.setValue(section, QStringLiteral("user_name"), QString::fromStdString(userName));
    settings.setValue(section, QStringLiteral("password"), QString::fromStdString(randomPassword()));
    settings.setValue(section, QStringLiteral("role_password"), QString::fromStdString(randomPassword()));
    settings.write(file);
}

} // namespace erpdb
