/*
 * Checks the scanner that finds :name marks in SQL text, the two rewrites that use its marks, and
 * the splitter that cuts a script into statements. The marks from findParamMarks belong to the
 * text they were taken from, so both go together into toPositional and toNumbered.
 */
#include "platform/db/detail/sqlparams.h"

#include <gtest/gtest.h>

namespace {

using namespace db::detail;

TEST(SqlParamsTest, FindsMarksOutsideQuotesAndComments)
{
    // Names compare without case and come out once, in order of first use, so ":a, :b, :A" gives a
    // and b. The "::" of a cast, a colon before a blank and the "$" inside a$b open nothing, while
    // an unterminated quote hides everything after it.
    const std::pair<const char*, QStringList> cases[] = {
        {"select :a, :b, :A from t", {"a", "b"}},
        {"where x = :1", {"1"}},
        {"select ':no', \"col:no\", 'it''s :no' || :yes", {"yes"}},
        {"select 1 -- :no\n, :next", {"next"}},
        {"select /* :no\n :no */ :after", {"after"}},
        {"select x::text, :p", {"p"}},
        {"begin v := :in_value; end;", {"in_value"}},
        {"to_char(d, 'HH24:MI:SS') = :hora", {"hora"}},
        {"select :código", {"código"}},
        {"select : x, 'unterminated :no", {}},
        {"select $$ :no $$, $tag$ ' :no $tag$, :yes", {"yes"}},
        {"select a$b, :yes", {"yes"}},
    };
    for (const auto& [text, names] : cases)
        EXPECT_EQ(paramNames(findParamMarks(QString::fromUtf8(text))), names) << text;
}

TEST(SqlParamsTest, PositionalFormReplacesEveryMark)
{
    const QString text = QStringLiteral("select :a + :a, ':a' from t where b = :b");
    EXPECT_EQ(toPositional(text, findParamMarks(text)),
              QStringLiteral("select ? + ?, ':a' from t where b = ?"));
}

TEST(SqlParamsTest, NumberedFormGivesOneNumberPerNameWhateverItsCase)
{
    // Here :b reuses the $2 given to :B, and :A reuses $1 although a cast follows it directly.
    const QString text = QStringLiteral("select :a + :B, ':a' from t where b = :b and a = :A::int");
    EXPECT_EQ(toNumbered(text, findParamMarks(text)),
              QStringLiteral("select $1 + $2, ':a' from t where b = $2 and a = $1::int"));
}

TEST(SqlParamsTest, SplitsStatementsAtSemicolonsOutsideQuotesCommentsAndBlocks)
{
    // Pieces keep their leading blanks and lose the semicolon, except that a BEGIN or DECLARE
    // block keeps its own; blank pieces are dropped.
    const std::pair<const char*, QStringList> cases[] = {
        {"select 1", {"select 1"}},
        {"select 1; select 2;", {"select 1", " select 2"}},
        {"select ';'; -- ;\nselect \";\" /* ; */", {"select ';'", " -- ;\nselect \";\" /* ; */"}},
        {"do $$ begin null; end $$; select 2", {"do $$ begin null; end $$", " select 2"}},
        {"delete t; BEGIN a; b; END;", {"delete t", " BEGIN a; b; END;"}},
        {"DECLARE x number; BEGIN null; END;", {"DECLARE x number; BEGIN null; END;"}},
        {" ; ;\n", {}},
    };
    for (const auto& [text, statements] : cases)
        EXPECT_EQ(splitStatements(QString::fromUtf8(text)), statements) << text;
}

} // namespace
