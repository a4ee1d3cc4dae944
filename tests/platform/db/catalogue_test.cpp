/*
 * Fills one catalogue with statement texts for two dialects and checks that lookups, name lists
 * and gap reports keep the dialects apart instead of filling a gap from another one.
 */
#include "platform/db/catalogue.h"
#include "platform/db/error.h"

#include <gtest/gtest.h>

namespace {

using db::Dialect;

TEST(CatalogueTest, TextsAreChosenByDialect)
{
    db::Catalogue catalogue;
    catalogue.add(Dialect::Oracle, QStringLiteral("ServerDate"),
                  QStringLiteral("select SYSDATE \"Data\" from DUAL"));
    catalogue.add(Dialect::SQLite, QStringLiteral("ServerDate"),
                  QStringLiteral("select datetime('now') as \"Data\""));
    // Oracle alone gets this name, so SQLite lacks one text below, while PostgreSQL, which was
    // given nothing, lacks both.
    catalogue.add(Dialect::Oracle, QStringLiteral("CompanyName"), QStringLiteral("select 1 from dual"));

    EXPECT_EQ(catalogue.text(Dialect::Oracle, QStringLiteral("ServerDate")),
              QStringLiteral("select SYSDATE \"Data\" from DUAL"));
    EXPECT_EQ(catalogue.text(Dialect::SQLite, QStringLiteral("ServerDate")),
              QStringLiteral("select datetime('now') as \"Data\""));
    EXPECT_TRUE(catalogue.contains(Dialect::Oracle, QStringLiteral("CompanyName")));
    EXPECT_FALSE(catalogue.contains(Dialect::SQLite, QStringLiteral("CompanyName")));
    // A name held by two dialects is listed once, and CompanyName comes first although it was
    // added last.
    EXPECT_EQ(catalogue.names(), QStringList({"CompanyName", "ServerDate"}));
    EXPECT_EQ(catalogue.missing(Dialect::SQLite), QStringList{"CompanyName"});
    EXPECT_EQ(catalogue.missing(Dialect::PostgreSQL), QStringList({"CompanyName", "ServerDate"}));
    try {
        catalogue.text(Dialect::SQLite, QStringLiteral("CompanyName"));
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Statement 'CompanyName' has no SQLite text"));
    }
    // The call repeats a name Oracle already has and also passes a null text; the throw is checked
    // for that combination.
    EXPECT_THROW(catalogue.add(Dialect::Oracle, QStringLiteral("ServerDate"), QString()), db::Error);
}

} // namespace
