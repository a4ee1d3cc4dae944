#include "platform/db/detail/sqlparams.h"

#include <gtest/gtest.h>

namespace {

using namespace db::detail;

TEST(SqlParamsTest, FindsMarksOutsideQuotesAndComments)
{
    const std::pair<const char *, QStringList> cases[] = {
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
    };
    for (const auto &[text, names] : cases)
        EXPECT_EQ(paramNames(findParamMarks(QString::fromUtf8(text))), names) << text;
}

TEST(SqlParamsTest, PositionalFormReplacesEveryMark)
{
    const QString text = QStringLiteral("select :a + :a, ':a' from t where b = :b");
    EXPECT_EQ(toPositional(text, findParamMarks(text)),
              QStringLiteral("select ? + ?, ':a' from t where b = ?"));
}

} // namespace
