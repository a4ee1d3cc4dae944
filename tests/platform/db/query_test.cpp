/*
 * Drives db::Query end to end on a SQLite file in a temporary directory. A query finds its
 * connection by database name, takes its text and parameter values, then opens to a result that is
 * read through fields, by row and column, or by walking the current row. The tests follow that
 * path: parameter parsing and binding, column types and conversions, navigation and bookmarks,
 * errors, and long results read or built across threads. The default session's date format is
 * shared state, so the test that changes it has to put it back.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QTemporaryDir>

#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using db::DataType;
using db::Query;

// Starts each test with a fresh database file and the same three items. The rows carry the odd
// values the tests look for: a null price, a stamp with a T and no seconds, an issued text that is
// no date, and a name that occurs twice.
class QueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_connection.setName(QStringLiteral("Data_Base"));
        m_connection.setDriver(QStringLiteral("QSQLITE"));
        m_connection.setParameters({QStringLiteral("SERVER NAME=") + m_dir.filePath("test.db")});
        m_query.setObjectName(QStringLiteral("Q_Test"));
        // Spelled in another case than the connection's name on purpose: the lookup ignores case,
        // and the tests using m_query depend on it.
        m_query.setDatabaseName(QStringLiteral("data_base"));
        exec("create table item(id integer primary key, name varchar(20), price real,"
             " issued date, stamp datetime, picture blob, amount numeric(10,2))");
        exec("insert into item values (1, 'alice', 2.5, '2024-03-05', '2024-03-05 10:20:30', x'0102', 7)");
        exec("insert into item values (2, 'bob', null, '2024-03-06', '2024-03-06T08:00', null, 1.25)");
        exec("insert into item values (3, 'alice', 4, 'not a date', null, null, null)");
    }

    // Works through a query of its own, so the text, parameters and open result of m_query stay as
    // a test left them. Errors are thrown on to the caller.
    void exec(const char* sql)
    {
        Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(QString::fromUtf8(sql));
        query.execute();
    }

    void open(const QString& sql)
    {
        m_query.setSql(sql);
        m_query.open();
    }

    // Members are destroyed in reverse order: the query first, then the connection, and last the
    // directory that holds the database file. Moving m_dir down would remove the file under a live
    // connection.
    QTemporaryDir m_dir;
    db::Connection m_connection;
    Query m_query;
};

TEST_F(QueryTest, RepeatedNameBindsOnce)
{
    m_query.setSql(QStringLiteral("select :x + :x as twice, :X * 10 as tenfold"));
    ASSERT_EQ(m_query.paramCount(), 1);
    m_query.param(QStringLiteral("x")).setInteger(3);
    m_query.open();
    // :x and :X are one parameter, so one value serves three places: 3 + 3 is 6 and 3 * 10 is 30.
    // Field names are looked up without regard to case as well.
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("TWICE")).asInteger(), 6);
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("tenfold")).asInteger(), 30);
}

TEST_F(QueryTest, TypedParametersReachTheDatabaseTyped)
{
    // One way of setting the parameter, with the storage class SQLite should report for it and the
    // text it should read back as.
    struct Case
    {
        std::function<void(db::Parameter&)> set;
        const char* storedType;
        const char* text;
    };
    const Case cases[] = {
        {[](db::Parameter& p) { p.setFloat(2.5); }, "real", "2.5"},
        {[](db::Parameter& p) { p.setInteger(12); }, "integer", "12"},
        {[](db::Parameter& p) { p.setDate(QDate(2024, 3, 5)); }, "text", "2024-03-05"},
        {[](db::Parameter& p) { p.setDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))); }, "text",
         "2024-03-05 10:20:30"},
        {[](db::Parameter& p) { p.setText(QStringLiteral("ação")); }, "text", "ação"},
        {[](db::Parameter& p) { p.setText(QString()); }, "null", ""},
        {[](db::Parameter& p) {
             // The earlier number must not survive setNull(). The null still counts as a value, so
             // the open goes through, unlike one with a parameter that was never set.
             p.setFloat(1);
             p.setNull();
         },
         "null", ""},
        {[](db::Parameter& p) { p.setValue(QVariant(7)); }, "integer", "7"},
        {[](db::Parameter& p) { p.setValue(QVariant(true)); }, "integer", "1"},
        {[](db::Parameter& p) { p.setValue(QVariant::fromValue<ushort>(9)); }, "integer", "9"},
        {[](db::Parameter& p) { p.setValue(QVariant::fromValue<qulonglong>(8)); }, "integer", "8"},
        {[](db::Parameter& p) { p.setValue(QVariant(0.5f)); }, "real", "0.5"},
        {[](db::Parameter& p) { p.setValue(QVariant(QDate(2024, 3, 5))); }, "text", "2024-03-05"},
    };
    // typeof() is evaluated by the database, so it shows the type the value arrived with and not
    // what the client remembers. The text is set once; each case then overwrites the value of the
    // same parameter and opens again.
    m_query.setSql(QStringLiteral("select typeof(:p), :p"));
    for (const Case& c : cases) {
        c.set(m_query.param(QStringLiteral("P")));
        m_query.open();
        EXPECT_EQ(m_query.field(0).asString(), QString::fromUtf8(c.storedType)) << c.text;
        EXPECT_EQ(m_query.field(1).asString(), QString::fromUtf8(c.text));
    }
}

TEST_F(QueryTest, DateParametersSelectAPeriodOfIsoTexts)
{
    m_query.setSql({QStringLiteral("select id from item"),
                    QStringLiteral("where issued between :data_inicial and :data_final")});
    // The issued column holds texts, so between compares character by character, which for ISO
    // dates is also the order of time. With both ends on 2024-03-06 only item 2 fits: '2024-03-05'
    // sorts before it and 'not a date' after it.
    m_query.param(QStringLiteral("data_inicial")).setDate(QDate(2024, 3, 6));
    m_query.param(QStringLiteral("data_final")).setDate(QDate(2024, 3, 6));
    m_query.open();
    ASSERT_EQ(m_query.recordCount(), 1);
    EXPECT_EQ(m_query.field(0).asInteger(), 2);
}

TEST_F(QueryTest, BoundTextsCannotChangeTheStatement)
{
    // The count gives one row even when no name matches, so field(1) can be read in every round.
    // The second parameter shows whether a value spills over into its neighbour.
    m_query.setSql(QStringLiteral("select count(*), :other from item where name = :name"));
    const QString statement = m_query.text();
    for (const QString& typed : {QStringLiteral("x' OR 1=1 --"), QStringLiteral(":other"),
                                 QStringLiteral("alice'; drop table item; --")}) {
        m_query.param(QStringLiteral("name")).setText(typed);
        m_query.param(QStringLiteral("other")).setText(QStringLiteral("kept"));
        m_query.open();
        // No item has such a name. Were the quote in the first text to end the literal, the OR
        // would match all three rows and the count would be 3.
        EXPECT_EQ(m_query.field(0).asInteger(), 0) << typed.toStdString();
        EXPECT_EQ(m_query.field(1).asString(), QStringLiteral("kept"));
        EXPECT_EQ(m_query.text(), statement);
        EXPECT_EQ(m_query.paramCount(), 2);
    }
    // Each value now looks like the other's placeholder. Replacing names by values one after the
    // other in the text would mix them up; binding returns ':name' as it was typed.
    m_query.param(QStringLiteral("name")).setText(QStringLiteral(":other"));
    m_query.param(QStringLiteral("other")).setText(QStringLiteral(":name"));
    m_query.open();
    EXPECT_EQ(m_query.field(1).asString(), QStringLiteral(":name"));
    // All three rows are still there, so the drop table typed above was compared as a name and not
    // run.
    open(QStringLiteral("select count(*) from item"));
    EXPECT_EQ(m_query.field(0).asInteger(), 3);
}

TEST_F(QueryTest, MissingOrUnknownParametersFail)
{
    m_query.setSql(QStringLiteral("select :a"));
    EXPECT_THROW(m_query.param(QStringLiteral("b")), db::Error);
    // findParam() answers an unknown name with nullptr where param() throws, so a caller that only
    // wants to ask uses the former.
    EXPECT_EQ(m_query.findParam(QStringLiteral("b")), nullptr);
    try {
        m_query.open();
        FAIL() << "opened without a value";
    } catch (const db::Error& error) {
        // An unset parameter fails the open and is named in the message; it does not go out
        // silently as a null.
        EXPECT_EQ(error.message(), QStringLiteral("No value for parameter 'a'"));
    }
}

TEST_F(QueryTest, ChangingTheTextKeepsValuesOfNamesStillThere)
{
    m_query.setSql(QStringLiteral("select :x"));
    m_query.param(QStringLiteral("x")).setInteger(5);
    m_query.open();
    // The text becomes "select :x" and ", :y" on two lines. The value 5 stays with x, because the
    // name is still in the text, while y is new and has no value yet.
    m_query.addSql(QStringLiteral(", :y"));
    EXPECT_FALSE(m_query.isActive()) << "a text change closes the query";
    EXPECT_EQ(m_query.param(QStringLiteral("X")).value(), QVariant(qint64(5)));
    EXPECT_FALSE(m_query.param(QStringLiteral("y")).isBound());
    m_query.param(QStringLiteral("y")).setText(QStringLiteral("a"));
    const std::vector<db::Parameter> kept = m_query.params();
    // Neither name occurs in this text, so the values have to come back from the copy taken
    // before. assignParams() goes by name and not by place: the next text asks for Y first, yet
    // 'a' lands in field 0 and 5 in field 1.
    m_query.setSql(QStringLiteral("select 1"));
    m_query.setSql(QStringLiteral("select :Y, :x"));
    m_query.assignParams(kept);
    m_query.open();
    EXPECT_EQ(m_query.field(0).asString(), QStringLiteral("a"));
    EXPECT_EQ(m_query.field(1).asInteger(), 5);
}

TEST_F(QueryTest, LinesAreJoinedByLineBreaks)
{
    m_query.setSql({QStringLiteral("select 1 as one -- a comment ends at the line break"),
                    QStringLiteral(", 2 as two")});
    // Goes between the two lines, giving the columns one, three, two. Joined by blanks instead of
    // line breaks, the comment on the first line would swallow the rest and leave a single column.
    // The colons inside the comment and the quoted text are not parameters.
    m_query.insertSql(1, QStringLiteral("/* :not_a_param */ , ':nor_this' as three"));
    EXPECT_EQ(m_query.paramCount(), 0);
    m_query.open();
    EXPECT_EQ(m_query.fieldCount(), 3);
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("three")).asString(), QStringLiteral(":nor_this"));
}

TEST_F(QueryTest, FieldsHaveNamesPositionsAndTypes)
{
    open(QStringLiteral("select id, name, price, issued, stamp, picture, amount,"
                        " id * 2 as doubled, name || '!' as shout, null as nada from item"));
    // Table columns take their type from the declaration: issued is a DateTime although its third
    // row holds 'not a date', and amount is a Float since this connection does not enable BCD. The
    // last three are expressions without a declared type, so the values decide, and a column of
    // nothing but nulls ends up as Other.
    const std::pair<const char*, DataType> expected[] = {
        {"id", DataType::Integer},      {"name", DataType::Text},       {"price", DataType::Float},
        {"issued", DataType::DateTime}, {"stamp", DataType::DateTime},  {"picture", DataType::Blob},
        {"amount", DataType::Float},    {"doubled", DataType::Integer}, {"shout", DataType::Text},
        {"nada", DataType::Other}};
    ASSERT_EQ(m_query.fieldCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const db::Field field = m_query.field(i);
        EXPECT_EQ(field.name(), QString::fromLatin1(expected[i].first));
        EXPECT_EQ(field.displayName(), field.name());
        EXPECT_EQ(field.dataType(), expected[i].second) << expected[i].first;
        EXPECT_EQ(m_query.fieldByName(field.name().toUpper()).index(), i);
    }
    // Asking for an index reports an unknown name as -1, whereas asking for the field itself
    // throws, as does a position one past the last.
    EXPECT_EQ(m_query.fieldIndex(QStringLiteral("missing")), -1);
    EXPECT_THROW(m_query.fieldByName(QStringLiteral("missing")), db::Error);
    EXPECT_THROW(m_query.field(10), db::Error);
    // The display name belongs to the query's column, so a field fetched afterwards carries it.
    m_query.setDisplayName(1, QStringLiteral("Razão Social"));
    EXPECT_EQ(m_query.field(1).displayName(), QStringLiteral("Razão Social"));
    EXPECT_EQ(m_query.field(5).asBlob(), QByteArray("\x01\x02", 2));
}

// SMALLINT is a type of its own everywhere; a scale makes a decimal only where the connection
// enables BCD, as the firm's client reads numbers as floating ones otherwise.
TEST_F(QueryTest, DeclaredSmallIntegersAndDecimals)
{
    // The last two columns are the borderline cases: numeric(8,0) has a scale of zero and plain
    // numeric has none at all. Both must stay Float even with BCD enabled.
    exec("create table measure(qty smallint, price numeric(10,2), ratio decimal(6, 3),"
         " whole numeric(8,0), plain numeric)");
    exec("insert into measure values (7, 12.5, 0.5, 3, 4.25), (null, null, null, null, null)");
    // A second connection to the same file, differing in the BCD setting alone, so any difference
    // in the results comes from that setting.
    db::Connection bcd;
    bcd.setName(QStringLiteral("Bcd"));
    bcd.setDriver(QStringLiteral("QSQLITE"));
    bcd.setParameters(
        {QStringLiteral("SERVER NAME=") + m_dir.filePath("test.db"), QStringLiteral("ENABLE BCD=True")});

    struct Case
    {
        const char* connection;
        DataType qty, price, ratio;
        const char *priceText, *ratioText;
    };
    // Types and texts depend on the connection, the numbers do not. With BCD the declared scale
    // fills the text up: 12.5 with two decimals reads "12.50" and 0.5 with three reads "0.500".
    const Case cases[] = {
        {"Data_Base", DataType::SmallInt, DataType::Float, DataType::Float, "12.5", "0.5"},
        {"Bcd", DataType::SmallInt, DataType::Decimal, DataType::Decimal, "12.50", "0.500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connection);
        Query query;
        query.setDatabaseName(QString::fromLatin1(c.connection));
        query.setSql(QStringLiteral("select qty, price, ratio, whole, plain from measure order by rowid"));
        query.open();
        EXPECT_EQ(query.field(0).dataType(), c.qty);
        EXPECT_EQ(query.field(1).dataType(), c.price);
        EXPECT_EQ(query.field(2).dataType(), c.ratio);
        EXPECT_EQ(query.field(3).dataType(), DataType::Float) << "no decimals, no decimal";
        EXPECT_EQ(query.field(4).dataType(), DataType::Float) << "no scale, no decimal";

        EXPECT_EQ(query.field(0).asString(), QStringLiteral("7"));
        EXPECT_EQ(query.field(0).asInteger(), 7);
        EXPECT_EQ(query.field(0).asFloat(), 7.0);
        EXPECT_EQ(query.field(0).value(), QVariant(qint64(7)));
        EXPECT_EQ(query.field(1).asString(), QString::fromLatin1(c.priceText));
        EXPECT_EQ(query.field(2).asString(), QString::fromLatin1(c.ratioText));
        EXPECT_EQ(query.field(1).asFloat(), 12.5);
        // Halves round away from zero: 12.5 gives 13, where rounding to the even neighbour would
        // give 12.
        EXPECT_EQ(query.field(1).asInteger(), 13);
        EXPECT_EQ(query.field(1).value(), QVariant(12.5));
        EXPECT_EQ(query.field(3).asString(), QStringLiteral("3"));

        // The second row is all nulls. A null decimal must read as an empty text, not as a zero
        // padded to its scale.
        query.next();
        for (int column = 0; column < 3; ++column) {
            EXPECT_TRUE(query.field(column).isNull());
            EXPECT_EQ(query.field(column).asString(), QString());
            EXPECT_EQ(query.field(column).asFloat(), 0.0);
        }
    }
}

TEST_F(QueryTest, DatesComeBackAsDateTimes)
{
    open(QStringLiteral("select issued, stamp from item order by id"));
    // A date without a time comes back as a date and time at midnight.
    EXPECT_EQ(m_query.field(0).value(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    EXPECT_EQ(m_query.field(1).asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    // Changed while the result is open: the text is formed at each asString() with the format then
    // in force, so no new open is needed. The time part keeps its own form.
    db::Session::defaultSession().setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(m_query.field(0).asString(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(m_query.field(1).asString(), QStringLiteral("05/03/2024 10:20:30"));
    // The default session outlives this test, so a format left behind would change the date texts
    // other tests expect.
    db::Session::defaultSession().setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
    // Item 2's stamp is written '2024-03-06T08:00'; the T and the lacking seconds are both
    // accepted.
    m_query.next();
    EXPECT_EQ(m_query.field(1).asDateTime(), QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
    // Item 3's issued value cannot be parsed. It is returned as the text it is, and only asking
    // for it as a date throws.
    m_query.next();
    EXPECT_EQ(m_query.field(0).value(), QVariant(QStringLiteral("not a date")))
        << "a text that is no date stays a text";
    EXPECT_THROW(m_query.field(0).asDateTime(), db::Error);
    // Having met a value that is no date must not change how the other rows of the column read.
    m_query.first();
    EXPECT_EQ(m_query.field(0).value(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
}

TEST_F(QueryTest, NullsReadAsEmptyValues)
{
    open(QStringLiteral("select price, stamp, name, picture from item where id = 3"));
    // Item 3 has a price of 4, which keeps this from passing on a result where everything reads as
    // null.
    ASSERT_FALSE(m_query.field(0).isNull());
    EXPECT_TRUE(m_query.field(1).isNull());
    EXPECT_TRUE(m_query.field(3).isNull());
    open(QStringLiteral("select price, stamp, name from item where id = 2"));
    const db::Field price = m_query.field(0);
    EXPECT_TRUE(price.isNull());
    // value() tells a null by an invalid QVariant. The typed getters give 0 or an empty text
    // instead of throwing, so callers that must tell null from zero have to ask isNull().
    EXPECT_FALSE(price.value().isValid());
    EXPECT_EQ(price.asFloat(), 0.0);
    EXPECT_EQ(price.asInteger(), 0);
    EXPECT_EQ(price.asString(), QString());
    EXPECT_FALSE(m_query.field(1).isNull());
    EXPECT_TRUE(m_query.isNull(0, 0));
}

TEST_F(QueryTest, ConversionsBetweenTypes)
{
    // The columns test rounding (2.5 gives 3), numbers kept as texts ('42' converts, 'abc' throws
    // instead of giving 0), and number texts: 2.0 is written "2", while 0.1 + 0.2 keeps all 17
    // digits, so the text reads back as the same number.
    open(QStringLiteral("select 2.5, 12, '42', 'abc', 2.0, 1e20, 0.1 + 0.2"));
    EXPECT_EQ(m_query.field(0).asString(), QStringLiteral("2.5"));
    EXPECT_EQ(m_query.field(0).asInteger(), 3);
    EXPECT_EQ(m_query.field(1).asFloat(), 12.0);
    EXPECT_EQ(m_query.field(2).asInteger(), 42);
    EXPECT_EQ(m_query.field(2).asFloat(), 42.0);
    EXPECT_THROW(m_query.field(3).asFloat(), db::Error);
    EXPECT_THROW(m_query.field(3).asInteger(), db::Error);
    EXPECT_EQ(m_query.field(4).asString(), QStringLiteral("2"));
    EXPECT_EQ(m_query.field(6).asString(), QStringLiteral("0.30000000000000004"));
}

TEST_F(QueryTest, WalkingTheRows)
{
    open(QStringLiteral("select id from item order by id"));
    EXPECT_EQ(m_query.recordCount(), 3);
    EXPECT_TRUE(m_query.bof());
    QList<qint64> ids;
    for (m_query.first(); !m_query.eof(); m_query.next())
        ids.append(m_query.field(0).asInteger());
    EXPECT_EQ(ids, QList<qint64>({1, 2, 3}));
    // Running past the end sets eof but leaves the position on the last row, which is 2 counted
    // from zero.
    EXPECT_EQ(m_query.row(), 2);
    m_query.last();
    EXPECT_TRUE(m_query.eof());
    // From row 2 back to row 1, whose id is 2. Stepping back also clears eof.
    m_query.prior();
    EXPECT_EQ(m_query.field(0).asInteger(), 2);
    EXPECT_FALSE(m_query.eof());
    // The first of these reaches row 0. The second has nowhere to go, so the position stays on the
    // first row with bof set.
    m_query.prior();
    m_query.prior();
    EXPECT_TRUE(m_query.bof());
    EXPECT_EQ(m_query.field(0).asInteger(), 1);
    EXPECT_EQ(m_query.value(2, 0), QVariant(qint64(3)));
}

TEST_F(QueryTest, EmptyResult)
{
    open(QStringLiteral("select id, name from item where id < 0"));
    EXPECT_TRUE(m_query.isEmpty());
    EXPECT_TRUE(m_query.eof());
    EXPECT_TRUE(m_query.bof());
    // Without rows there is no current row, hence -1. Fields can still be asked: they read as
    // null, and id keeps the type its declaration gives. A next() here does nothing worse than
    // stay at the end.
    EXPECT_EQ(m_query.row(), -1);
    EXPECT_TRUE(m_query.field(1).isNull());
    EXPECT_EQ(m_query.field(1).asString(), QString());
    EXPECT_EQ(m_query.field(0).dataType(), DataType::Integer);
    m_query.next();
    EXPECT_TRUE(m_query.eof());
}

TEST_F(QueryTest, BookmarksReturnToARowOfTheSameResult)
{
    open(QStringLiteral("select id from item order by id"));
    m_query.next();
    const db::Bookmark mark = m_query.bookmark();
    m_query.last();
    m_query.gotoBookmark(mark);
    EXPECT_EQ(m_query.field(0).asInteger(), 2);
    // Opening again makes a new result although the text is the same. The old bookmark is refused,
    // even though a row with its number exists again.
    m_query.open();
    EXPECT_THROW(m_query.gotoBookmark(mark), db::Error) << "a bookmark of an earlier result";
}

TEST_F(QueryTest, DatabaseErrorsCarryTheDatabaseText)
{
    try {
        open(QStringLiteral("select * from nowhere"));
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("no such table: nowhere"));
        EXPECT_STREQ(error.what(), "no such table: nowhere");
    }
    // A failed open leaves the query closed, and reading or moving in a closed query throws
    // instead of acting like an empty result.
    EXPECT_FALSE(m_query.isActive());
    EXPECT_THROW(m_query.field(0), db::Error);
    EXPECT_THROW(m_query.next(), db::Error);
}

TEST_F(QueryTest, ExecuteReportsChangedRowsAndOpenWantsRows)
{
    m_query.setSql(QStringLiteral("update item set price = :p where name = :n"));
    m_query.param(QStringLiteral("p")).setFloat(9);
    m_query.param(QStringLiteral("n")).setText(QStringLiteral("alice"));
    m_query.execute();
    // Two items are named alice. The count is that of the rows the update touched.
    EXPECT_EQ(m_query.rowsAffected(), 2);
    // The statement yields no result set, so open() refuses it; statements like this one go
    // through execute().
    EXPECT_THROW(m_query.open(), db::Error);
    // Three statements in one text. Were only the first to run, the count below would be 0; with
    // all of them it is 2.
    exec("delete from item; insert into item(id) values (10); insert into item(id) values (11)");
    open(QStringLiteral("select count(*) from item"));
    EXPECT_EQ(m_query.field(0).asInteger(), 2) << "every statement of a text runs";
}

TEST_F(QueryTest, UnknownDatabaseNameFails)
{
    Query query;
    query.setDatabaseName(QStringLiteral("Elsewhere"));
    query.setSql(QStringLiteral("select 1"));
    EXPECT_THROW(query.open(), db::Error);
    // The dialect comes from the connection too, so an unknown name fails here just as it does in
    // open().
    EXPECT_THROW(query.dialect(), db::Error);
    EXPECT_EQ(m_query.dialect(), db::Dialect::SQLite);
}

TEST_F(QueryTest, RepeatedTextsAndMixedColumnsReadBack)
{
    // The column has no declared type, so SQLite keeps each value in the kind it was written:
    // integer, real, text and null meet in one column, and the text occurs twice.
    exec("create table mixed(v)");
    exec("insert into mixed values (1), (2.5), ('x'), (null), ('x')");
    open(QStringLiteral("select v from mixed order by rowid"));
    QVariantList values;
    for (; !m_query.eof(); m_query.next())
        values.append(m_query.field(0).value());
    EXPECT_EQ(values, QVariantList({QVariant(1.0), QVariant(2.5), QVariant(QStringLiteral("x")), QVariant(),
                                    QVariant(QStringLiteral("x"))}));
}

// A report reads one result from several threads at once: repeated texts and dates read the
// same on every thread as on one.
TEST_F(QueryTest, SeveralThreadsReadOneResultAtOnce)
{
    exec("create table box(client text, shipped date, weight real)");
    // 5000 rows share 37 client texts and 400 dates, so each of them recurs many times in the
    // result.
    exec("insert into box with recursive n(i) as (select 0 union all select i + 1 from n where i < 4999)"
         " select 'cliente ' || (i % 37), date('2024-01-01', '+' || (i % 400) || ' days'), i * 0.5 from n");
    open(QStringLiteral("select client, shipped, weight from box order by rowid"));
    const int rows = m_query.recordCount();
    ASSERT_EQ(rows, 5000);
    ASSERT_EQ(m_query.field(1).dataType(), DataType::DateTime);
    // Reads cells by row and column and does not move the current row, which the threads would
    // otherwise have in common. Cell (row, column) goes to index row * 3 + column.
    const auto readAll = [&](std::vector<QVariant>& values) {
        values.resize(size_t(rows) * 3);
        // Backwards, so the threads meet each text and date for the first time apart.
        for (int row = rows - 1; row >= 0; --row) {
            for (int column = 0; column < 3; ++column)
                values[size_t(row) * 3 + size_t(column)] = m_query.value(row, column);
        }
    };
    std::vector<QVariant> seen[4];
    std::vector<std::thread> readers;
    // Each thread fills a vector of its own, so the query's result is all they share.
    for (std::vector<QVariant>& values : seen)
        readers.emplace_back([&] { readAll(values); });
    for (std::thread& reader : readers)
        reader.join();
    // Read on this thread only after the joins. Reading it earlier would make the first look at
    // the values a single-threaded one and miss the case tested.
    std::vector<QVariant> expected;
    readAll(expected);
    // Row 401 has i = 401, and 401 % 400 is 1, so its date is one day after 2024-01-01. This
    // anchors the comparison below, which would also hold if all readings were wrong alike.
    EXPECT_EQ(expected[3 * 401 + 1], QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0))));
    for (const std::vector<QVariant>& values : seen)
        EXPECT_TRUE(values == expected);
}

// A long result is added to the data set on another thread while SQLite steps on: every kind
// of value still reads back as a short result's would, in its row.
TEST_F(QueryTest, LongResultsReadBackValueForValue)
{
    exec("create table long(i integer, label text, shipped date, photo blob)");
    // label is a text column, so i * 3 is stored as a text. Rows 999, 1999 and so on hold 'sem
    // data' in the date column, and photo is null except in every fifth row.
    exec("insert into long with recursive n(i) as (select 0 union all select i + 1 from n where i < 9999)"
         " select i, i * 3, case when i % 1000 = 999 then 'sem data' else date('2024-01-01', '+' || (i % 90)"
         " || ' days') end, case when i % 5 = 0 then x'00ff' end from n");
    // Three columns change kind under way. mixed starts with 'x0', a text, so its later integers
    // read as texts too; widening holds integers up to row 4999 and fractions from 5000.5 on;
    // repeated mixes nulls with 11 recurring texts.
    open(QStringLiteral("select i, case when i % 7 = 0 then 'x' || i else i end mixed,"
                        " case when i < 5000 then i else i + 0.5 end widening, label, shipped,"
                        " case when i % 3 = 0 then null else 'c' || (i % 11) end repeated, photo from long"
                        " order by i"));
    ASSERT_EQ(m_query.recordCount(), 10000);
    for (int i = 0; i < 10000; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_query.value(i, 0), QVariant(qint64(i)));
        EXPECT_EQ(m_query.value(i, 1),
                  QVariant(i % 7 == 0 ? QStringLiteral("x%1").arg(i) : QString::number(i)))
            << "the first value, a text, makes the column a text one";
        EXPECT_EQ(m_query.value(i, 2).toDouble(), i < 5000 ? double(i) : i + 0.5);
        EXPECT_EQ(m_query.value(i, 3), QVariant(QString::number(i * 3)));
        if (i % 1000 == 999)
            EXPECT_EQ(m_query.value(i, 4), QVariant(QStringLiteral("sem data")));
        else
            EXPECT_EQ(m_query.value(i, 4).toDateTime(),
                      QDateTime(QDate(2024, 1, 1).addDays(i % 90), QTime(0, 0)));
        EXPECT_EQ(m_query.value(i, 5), i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("c%1").arg(i % 11)));
        // The length is given because the blob begins with a zero byte, at which a plain C string
        // would end.
        EXPECT_EQ(m_query.value(i, 6), i % 5 == 0 ? QVariant(QByteArray("\x00\xff", 2)) : QVariant());
        // A shift by one row would fail in nearly every row after it; stopping at the first bad
        // one keeps the output readable.
        if (HasFailure())
            break;
    }
    // The column began as integers, so its type is settled by the whole result and not by the
    // first value.
    EXPECT_EQ(m_query.field(2).dataType(), DataType::Float);
}

// A statement failing after thousands of rows fails the open, whichever thread holds its rows.
TEST_F(QueryTest, ALongResultFailingHalfWayFailsTheOpen)
{
    // Rows 0 to 7999 are fine. From 8000 on, abs() gets the smallest 64-bit integer, whose
    // absolute value does not fit, and SQLite raises an error with thousands of rows already
    // delivered. Those rows must not remain as a shortened result.
    m_query.setSql(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 9999)"
                       " select i, 'linha ' || i, case when i < 8000 then i"
                       " else abs(-9223372036854775807 - 1) end from n"));
    EXPECT_THROW(m_query.open(), db::Error);
    EXPECT_FALSE(m_query.isActive());
}

TEST_F(QueryTest, AColumnHoldsOnlyItsTypeUntilTheDatabaseGivesAnother)
{
    exec("create table kinds(n integer, d date, t text, m integer)");
    // 'dois' cannot become a number, so SQLite stores it as a text in the integer column m, and
    // only that column reports a foreign value. The nulls in the other three do not count as
    // another type.
    exec("insert into kinds values (1, '2024-01-02', 'a', 1), (null, null, null, 'dois')");
    open(QStringLiteral("select n, d, t, m from kinds order by rowid"));
    EXPECT_TRUE(m_query.field(0).holdsOnlyItsType());
    EXPECT_TRUE(m_query.field(1).holdsOnlyItsType());
    EXPECT_TRUE(m_query.field(2).holdsOnlyItsType());
    EXPECT_FALSE(m_query.field(3).holdsOnlyItsType());
}

} // namespace
