/*
 * Copies the rows of an open query into a local copy, edits them there, and checks that neither
 * the query nor the table behind it changes and that the copy outlives the connection.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/localcopy.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalCopyTest, EditsStayInTheCopy)
{
    db::Connection connection;
    connection.setName(QStringLiteral("Data_Base"));
    connection.setDriver(QStringLiteral("QSQLITE"));
    connection.setParameters({QStringLiteral("SERVER NAME=:memory:")});
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(QStringLiteral("create table client(sel integer, code integer, name text)"));
    query.execute();
    query.setSql(QStringLiteral("insert into client values (0, 1, 'A'), (0, 2, 'B'), (1, 3, 'C')"));
    query.execute();
    // Ordering by code fixes the positions: row 0 has code 1, row 1 has code 2 and row 2 has code
    // 3.
    query.setSql(QStringLiteral("select sel as SEL, code, name from client order by code"));
    query.open();

    db::LocalCopy copy;
    copy.copyFrom(query);
    ASSERT_EQ(copy.recordCount(), 3);
    EXPECT_EQ(copy.field(0).dataType(), db::DataType::Integer);
    copy.setRow(1);
    // Without a row number the current row, 1, is written. The text "1" goes into an integer
    // field, which must still compare as the number 1 and keep its type.
    copy.setValue(0, QStringLiteral("1"));
    copy.setValue(2, 0, QVariant(0));
    copy.setValue(0, 2, QStringLiteral("Ana"));
    copy.setValue(1, 2, QVariant());

    QList<qint64> picked;
    for (copy.first(); !copy.eof(); copy.next()) {
        if (copy.fieldByName(QStringLiteral("sel")).asInteger() == 1)
            picked.append(copy.fieldByName(QStringLiteral("CODE")).asInteger());
    }
    // Row 1 was set to 1 and row 2 was reset from 1 to 0, so only code 2 is picked.
    EXPECT_EQ(picked, QList<qint64>{2});
    EXPECT_EQ(copy.value(0, 2), QVariant(QStringLiteral("Ana")));
    EXPECT_TRUE(copy.isNull(1, 2));
    EXPECT_EQ(copy.field(0).dataType(), db::DataType::Integer);

    EXPECT_EQ(query.value(1, 0), QVariant(qint64(0))) << "the source keeps its rows";
    // Opening again reads the table afresh, which would reveal an edit written to the database.
    query.open();
    EXPECT_EQ(query.value(2, 0), QVariant(qint64(1))) << "nothing is written back";
    EXPECT_EQ(query.value(0, 2), QVariant(QStringLiteral("A")));

    connection.close();
    EXPECT_FALSE(query.isActive());
    EXPECT_TRUE(copy.isActive()) << "a copy is bound to no connection";
    EXPECT_THROW(copy.setValue(5, 0, QVariant(1)), db::Error);
    db::LocalCopy other;
    // Closing the connection has closed the query, and a closed query cannot be copied from.
    EXPECT_THROW(other.copyFrom(query), db::Error);
}

} // namespace
