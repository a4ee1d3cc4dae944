#pragma once

#include "data/InstallationSettings.h"
#include "data/U_Datamodule_Library.h"
#include "platform/db/testing/scriptedfaults.h"
#include "support/erpbackend.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// An ERP database on the backend of the test's parameter with a few companies, shared by
// the program's tests, and the data module pointed at it. Companies: 1 with a BMP logo, 2
// with an accented name and no logo, 3 with bytes that are no image, 7 plain. Products with
// the codes "12" and "12.0".
class ErpFixture : public testing::TestWithParam<testsupport::Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool server() const { return GetParam() == testsupport::Backend::PostgreSQL; }
    testsupport::ErpDatabase& database() const { return *m_database; }
    InstallationSettings settings() const;
    // Parameters of a database nobody can log on to.
    QStringList unreachable() const;
    // Statements run through the database layer since the test started (or traceAgain), as
    // written.
    QStringList traced() const { return m_trace->statements(); }
    void traceAgain();
    // First column of the first row through "Data_Base" ("<null>" for NULL).
    QString value(const QString& sql);
    // First column of every row.
    QStringList values(const QString& sql);
    void execute(const QString& sql);

    testsupport::ErpDatabase* m_database = nullptr;
    std::unique_ptr<db::ScriptedFaults> m_trace;
    std::unique_ptr<TDataModule_Library> m_module;
};
