/*
 * Checks that a library loaded at run time can adopt and use a connection handle of the program
 * that loaded it, and that the session writes dates and times in its short date format. The first
 * test compares the module's row count with the rows the host created.
 */
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QDateTime>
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
    // Creates two rows, the count expected from the module. The database is in memory, so only the
    // host's own connection can see them.
    query.setSql(QStringLiteral("create table host_rows as select 1 union all select 2"));
    query.execute();

    QLibrary probe(QStringLiteral(DB_SESSION_PROBE));
    ASSERT_TRUE(probe.load()) << probe.errorString().toStdString();
    using ProbeRowCount = int (*)(db::Handle);
    // The cast is unchecked, so the type above must match the exported function exactly.
    auto rowCount = reinterpret_cast<ProbeRowCount>(probe.resolve("probeRowCount"));
    ASSERT_NE(rowCount, nullptr);
    EXPECT_EQ(rowCount(host.handle()), 2);
    // A handle that was never given out has to be refused, which the module reports as -1.
    EXPECT_EQ(rowCount(host.handle() + 1000), -1);
    EXPECT_TRUE(host.isConnected()) << "the module must not close an adopted handle";
    probe.unload();
}

TEST(SessionTest, DateTimeTextShowsTheTimeOnlyWhenItIsNotMidnight)
{
    db::Session& session = db::Session::defaultSession();
    // The default session is shared by the whole process, so the format is put back at the end for
    // later tests.
    const QString format = session.shortDateFormat();
    session.setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    // One millisecond past midnight is no longer midnight, so its time is shown even though it
    // reads 00:00:00.
    const struct
    {
        QDateTime value;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 9), QTime(0, 0)), "09/03/2026"},
        {QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)), "09/03/2026 14:05:07"},
        {QDateTime(QDate(2026, 3, 9), QTime(0, 0, 0, 1)), "09/03/2026 00:00:00"},
        {QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)), "30/12/1899 23:59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session.dateTimeText(c.value), QString::fromLatin1(c.text)) << c.text;
    session.setShortDateFormat(format);
}

} // namespace
