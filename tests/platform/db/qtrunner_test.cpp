/*
 * Runs statements straight through QtRunner on an in-memory SQLite database. The fixture opens a
 * named Qt connection before a test and removes it afterwards; the tests pass the runner nothing
 * but that name. They check how named parameters are matched and bound, how an empty text arrives,
 * and which text a failure carries.
 */
#include "platform/db/detail/qtrunner.h"
#include "platform/db/error.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

namespace {

using db::Parameter;

// The driver-neutral path that PostgreSQL and Oracle take, run here on Qt's SQLite driver.
class QtRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        database.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(database.open());
    }

    void TearDown() override
    {
        // The false keeps database() from reopening a closed connection. The handle it returns is
        // a temporary, gone before removeDatabase(), which warns while a handle is still in use.
        QSqlDatabase::database(name(), false).close();
        QSqlDatabase::removeDatabase(name());
    }

    static QString name() { return QStringLiteral("qtrunner_test"); }
};

TEST_F(QtRunnerTest, BindsOneValueAtEveryOccurrence)
{
    std::vector<Parameter> params{Parameter(QStringLiteral("x")), Parameter(QStringLiteral("t"))};
    params[0].setInteger(4);
    params[1].setText(QStringLiteral("x' or 1=1 --"));
    const db::detail::Outcome outcome = db::detail::QtRunner(name()).run(
        QStringLiteral("select :x * :X as product, :t as typed, ':x' as literal"), params, true, false, {});
    ASSERT_TRUE(outcome.rows);
    EXPECT_EQ(outcome.rows->rowCount(), 1);
    // 4 * 4: :x and :X take the one value, so names match whatever their case.
    EXPECT_EQ(outcome.rows->column(0).value(0), QVariant(qint64(16)));
    EXPECT_EQ(outcome.rows->column(1).value(0), QVariant(QStringLiteral("x' or 1=1 --")));
    EXPECT_EQ(outcome.rows->column(2).value(0), QVariant(QStringLiteral(":x")));
}

TEST_F(QtRunnerTest, EmptyTextIsNullAndErrorsCarryTheDatabaseText)
{
    std::vector<Parameter> params{Parameter(QStringLiteral("t"))};
    params[0].setText(QString());
    const db::detail::Outcome outcome = db::detail::QtRunner(name()).run(QStringLiteral("select :t is null"),
                                                                         params, true, false, {});
    // The null QString was bound as an SQL null, not as a text of length zero.
    EXPECT_EQ(outcome.rows->column(0).value(0), QVariant(qint64(1)));
    try {
        db::detail::QtRunner(name()).run(QStringLiteral("select * from nowhere"), {}, true, false, {});
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("no such table: nowhere"));
    }
}

} // namespace
