/*
 * Types a result column by searching its upper-cased SQLite declaration for known words; the first
 * match wins, so the order of the tests matters.
 */
#include "platform/db/detail/sqlitecolumn.h"

#include <sqlite3.h>

namespace db::detail {

namespace {

bool declares(const QByteArray& declared, const char* word)
{
    return declared.contains(word);
}

// The s of "NUMERIC(p, s)"; 0 when the declaration gives no scale.
int declaredScale(const QByteArray& declared)
{
    const int comma = declared.indexOf(',');
    const int close = declared.indexOf(')', comma);
    if (comma < 0 || close < 0)
        return 0;
    bool ok = false;
    // "NUMERIC(10, 2)" leaves " 2" between comma and bracket, giving 2; a part that isn't a
    // number, or is negative, gives 0.
    const int scale = declared.mid(comma + 1, close - comma - 1).trimmed().toInt(&ok);
    return ok && scale > 0 ? scale : 0;
}

} // namespace

Column sqliteColumn(sqlite3_stmt* statement, int index, bool decimals)
{
    const QString name = QString::fromUtf8(sqlite3_column_name(statement, index));
    const char* declaredText = sqlite3_column_decltype(statement, index);
    // An expression such as COUNT(*) has no declared type.
    if (declaredText == nullptr || *declaredText == '\0')
        return Column(name, DataType::Other, false);
    const QByteArray declared = QByteArray(declaredText).toUpper();
    if (declares(declared, "DATE") || declares(declared, "TIME"))
        return Column(name, DataType::DateTime);
    // Must come before the INT test, since "SMALLINT" contains "INT" too.
    if (declares(declared, "SMALLINT"))
        return Column(name, DataType::SmallInt);
    // Also takes in "INTEGER" and "BIGINT".
    if (declares(declared, "INT"))
        return Column(name, DataType::Integer);
    if (declares(declared, "CHAR") || declares(declared, "CLOB") || declares(declared, "TEXT"))
        return Column(name, DataType::Text);
    if (declares(declared, "BLOB"))
        return Column(name, DataType::Blob);
    const bool fixedPoint = declares(declared, "NUM") || declares(declared, "DEC");
    if (fixedPoint && decimals && declaredScale(declared) > 0) {
        Column column(name, DataType::Decimal);
        column.setScale(declaredScale(declared));
        return column;
    }
    // Fixed-point columns without a scale end here, as do all of them when decimals is off:
    // "DECIMAL(10,2)" is then Float.
    if (fixedPoint || declares(declared, "REAL") || declares(declared, "FLOA") || declares(declared, "DOUB"))
        return Column(name, DataType::Float);
    return Column(name, DataType::Other, false);
}

} // namespace db::detail
