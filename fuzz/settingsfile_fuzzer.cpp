// The settings reader on any bytes: it reads them or refuses them with io::SettingsError, and
// what it reads, written again, reads back the same.
#include "platform/io/settingserror.h"
#include "platform/io/settingsfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    io::SettingsFile first;
    try {
        first = io::SettingsFile::parse(text, QStringLiteral("fuzz.ini"));
    } catch (const io::SettingsError&) {
        return 0;
    }
    const io::SettingsFile second = io::SettingsFile::parse(first.text(), QStringLiteral("again.ini"));
    if (second.text() != first.text())
        std::abort();
    for (const QString& key : first.keys(QStringLiteral("database"))) {
        if (second.value(QStringLiteral("database"), key) != first.value(QStringLiteral("database"), key))
            std::abort();
    }
    return 0;
}
