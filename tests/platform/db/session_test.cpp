#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QLibrary>

#include <gtest/gtest.h>

namespace {

TEST(SessionTest, LoadedModuleSharesTheDefaultSession)
{
    db::Connection host;
    host.setName(QStringLiteral("Host"));
    host.setDriver(QStringLiteral("QSQLITE"));
    host.setParameters({QStringLiteral("SERVER NAME=:memory:")});
    db::Query query;
    query.setDatabaseName(QStringLiteral("Host"));
    query.setSql(QStringLiteral("create table host_rows as select 1 union all select 2"));
    query.execute();

    QLibrary probe(QStringLiteral(DB_SESSION_PROBE));
    ASSERT_TRUE(probe.load()) << probe.errorString().toStdString();
    using ProbeRowCount = int (*)(db::Handle);
    auto rowCount = reinterpret_cast<ProbeRowCount>(probe.resolve("probeRowCount"));
    ASSERT_NE(rowCount, nullptr);
    EXPECT_EQ(rowCount(host.handle()), 2);
    EXPECT_EQ(rowCount(host.handle() + 1000), -1);
    EXPECT_TRUE(host.isConnected()) << "the module must not close an adopted handle";
    probe.unload();
}

} // namespace
