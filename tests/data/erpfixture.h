#pragma once

#include "data/InstallationSettings.h"
#include "data/U_Datamodule_Library.h"
#include "platform/db/sqlitehook.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// Statements SQLite ran on connections opened since the test started, as written.
QStringList& tracedStatements();

// A throwaway ERP database with a few companies, and the data module pointed at it.
// Companies: 1 with a BMP logo, 2 with an accented name and no logo, 3 with bytes that
// are no image, 7 plain. Products with the codes "12" and "12.0".
class ErpFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    InstallationSettings settings() const;
    // First column of the first row through "Data_Base" ("<null>" for NULL).
    QString value(const QString& sql);
    void execute(const QString& sql);

    QTemporaryDir m_dir;
    QString m_mainPath;
    std::unique_ptr<db::SqliteHook> m_trace;
    std::unique_ptr<TDataModule_Library> m_module;
};
