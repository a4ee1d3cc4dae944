#pragma once

#include "plugin.h"

#include "platform/db/connection.h"
#include "platform/ui/testing/fakeclock.h"
#include "platform/ui/testing/scriptedmessageboxes.h"
#include "support/erpbackend.h"

#include <QDateTime>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// Plays the ERP: an ERP database on backend() whose server clock stands at serverTime(),
// shared by the program's tests, the host's own open connection "ERP", the plug-in loaded
// through its exported entries, and scripted message boxes and local clock.
class HostFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Native SQLite unless a suite runs on several backends.
    virtual testsupport::Backend backend() const { return testsupport::Backend::NativeSqlite; }
    testsupport::ErpDatabase& database() const { return *m_database; }

    static QDateTime serverTime();

    // Writes the host's parameter rows into its own database session, in this order.
    void writeSessionRows(const QList<std::pair<QString, QString>>& rows);
    // First column of the first row on the host's connection ("<null>" for NULL).
    QString hostValue(const QString& sql);

    void loadPlugin();
    void unloadPlugin();

    // The module's objects, found where their owner keeps them.
    static QWidget* moduleMainWindow();
    static QObject* moduleObject(const QString& name);
    static db::Connection* database1();
    static int activeLanguage();

    QTemporaryDir m_dir;
    testsupport::ErpDatabase* m_database = nullptr;
    db::Connection m_host;
    std::unique_ptr<Plugin> m_plugin;
    ui::ScriptedMessageBoxes m_boxes;
    ui::FakeClock m_clock{serverTime()};
};
