#pragma once

#include <QString>

#include <memory>

class TDataModule_Library;

// The module's data module on the database of an installation settings file, logged on by
// itself as the ERP would have it: the settings' user, one current company, a language.
// While it lives it is the module's DataModule_Library.
class BatchDatabase
{
public:
    // settingsPath empty: the file VEN118_SETTINGS names. Throws BatchFailure
    // (Unreachable) when the file or an SQLite database file is missing or the log-on fails.
    BatchDatabase(const QString& settingsPath, int language);
    ~BatchDatabase();

    BatchDatabase(const BatchDatabase&) = delete;
    BatchDatabase& operator=(const BatchDatabase&) = delete;

private:
    std::unique_ptr<TDataModule_Library> m_module;
};
