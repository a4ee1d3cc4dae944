/*
 * Gives a SQLite connection Oracle-style functions: user, sysdate, decode, nvl, to_number, to_char
 * and to_date. Registration hands every callback the same ConnectionState, which supplies the user
 * name and the default date mask. SQLite has no date type, so dates travel between the functions
 * as ISO text: sysdate and to_date produce it, and to_char recognises it.
 */
#include "erpdb/builtinfunctions.h"

#include "erpdb/connectionstate.h"
#include "erpdb/sqlitefunction.h"
#include "erpdb/statement.h"

#include <cstring>
#include <ctime>

namespace erpdb {
namespace {

using namespace detail;
using erpdb::ConversionError;

ConnectionState* stateOf(sqlite3_context* context)
{
    return static_cast<ConnectionState*>(sqlite3_user_data(context));
}

void user(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, stateOf(context)->user);
}

// The server's clock, unless erp_config holds a "fixed_date" (an ISO date-time), as a DBA
// fixes the clock of a test server.
std::string fixedDate(sqlite3* db)
{
    try {
        // Runs on the calling statement's own connection at each sysdate call, so a changed row
        // counts from the next call.
        Statement query(db, "select value from main.erp_config where name = 'fixed_date'");
        if (query.step() && !query.isNull(0))
            return query.text(0);
    } catch (const DatabaseError&) {
        // A database without the ERP's settings table runs on the real clock.
    }
    // Empty stands for no fixed date: no table, no row or a null value.
    return std::string();
}

void sysdate(sqlite3_context* context, int, sqlite3_value**)
{
    const std::string fixed = fixedDate(sqlite3_context_db_handle(context));
    if (!fixed.empty()) {
        // Passed on unparsed, so the setting must already be in the ISO form that to_char can
        // read.
        resultText(context, fixed);
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateTime d;
    // The C library counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    resultText(context, oracleformat::isoText(d));
}

// Decode compares like the firm's database: null matches null, and a text meets a
// number as a number, so a text with letters fails.
bool matches(sqlite3_value* a, sqlite3_value* b)
{
    const int ta = sqlite3_value_type(a);
    const int tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return ta == tb;
    if (isNumeric(a) || isNumeric(b)) {
        const auto na = numberOf(a);
        const auto nb = numberOf(b);
        if (!na || !nb)
            return false;
        // Integers are compared as integers because a double is exact only up to 2^53:
        // 9007199254740993 would equal 9007199254740992.
        if (na->isInteger && nb->isInteger)
            return na->integer == nb->integer;
        return na->value() == nb->value();
    }
    // Texts compare byte for byte, so case and trailing blanks count: 'A' and 'A ' differ in size,
    // 1 against 2.
    const int size = sqlite3_value_bytes(a);
    if (size != sqlite3_value_bytes(b))
        return false;
    const void* da = ta == SQLITE_BLOB ? sqlite3_value_blob(a) : sqlite3_value_text(a);
    const void* db = tb == SQLITE_BLOB ? sqlite3_value_blob(b) : sqlite3_value_text(b);
    // An empty blob may come as a null pointer, which memcmp must not be given.
    return size == 0 || std::memcmp(da, db, static_cast<size_t>(size)) == 0;
}

// The result takes the type of the first result argument.
void resultLike(sqlite3_context* context, sqlite3_value* first, sqlite3_value* chosen)
{
    if (chosen != first && sqlite3_value_type(chosen) != SQLITE_NULL) {
        if (isNumeric(first) && !isNumeric(chosen)) {
            const auto number = numberOf(chosen);
            if (number)
                resultNumber(context, *number);
            else
                sqlite3_result_null(context);
            return;
        }
        if (sqlite3_value_type(first) == SQLITE_TEXT && isNumeric(chosen)) {
            resultText(context, oracleformat::formatNumber(sqlite3_value_double(chosen)));
            return;
        }
    }
    // Also reached when the first result is null: it sets no type, and the chosen value keeps its
    // own.
    sqlite3_result_value(context, chosen);
}

void decode(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc < 3)
        throw ConversionError("ORA-00938: not enough arguments for function");
    // Search and result pairs start at 1, and the first match wins. In decode(2, 1,'a', 2,'b',
    // 'c') pair 1 fails and pair 3 gives 'b'. Had neither matched, pair would end at 5, below argc
    // 6, which marks 'c' as the default; without 'c' the result is null.
    int pair = 1;
    for (; pair + 1 < argc; pair += 2) {
        if (matches(argv[0], argv[pair])) {
            resultLike(context, argv[2], argv[pair + 1]);
            return;
        }
    }
    if (pair < argc)
        resultLike(context, argv[2], argv[pair]);
    else
        sqlite3_result_null(context);
}

void nvl(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_result_value(context, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

void toNumber(sqlite3_context* context, int, sqlite3_value** argv)
{
    const auto number = numberOf(argv[0]);
    if (number)
        resultNumber(context, *number);
    else
        sqlite3_result_null(context);
}

void toChar(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::string mask = argc > 1 ? textOf(argv[1]) : std::string();
    // Tested before the value's type, so a text holding a number can take a number mask too.
    if (!mask.empty() && oracleformat::isNumberMask(mask)) {
        const auto number = numberOf(argv[0]);
        if (number)
            resultText(context, oracleformat::formatNumber(number->value(), mask));
        else
            sqlite3_result_null(context);
        return;
    }
    if (isNumeric(argv[0])) {
        // Number masks have returned above, so a mask still here cannot format a number.
        if (!mask.empty())
            throw ConversionError("ORA-01481: invalid number format model");
        resultText(context, oracleformat::formatNumber(sqlite3_value_double(argv[0])));
        return;
    }
    const std::string text = textOf(argv[0]);
    // Any text that parses as an ISO date counts as a date, even without a mask, and then comes
    // out in the connection's date mask.
    const auto date = oracleformat::parseIsoDate(text);
    if (date)
        resultText(context,
                   oracleformat::formatDate(*date, mask.empty() ? stateOf(context)->dateMask : mask));
    else if (mask.empty())
        resultText(context, text);
    else
        throw ConversionError("ORA-01722: invalid number");
}

void toDate(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const std::string text = textOf(argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || text.empty()) {
        sqlite3_result_null(context);
        return;
    }
    const std::string mask = argc > 1 ? textOf(argv[1]) : stateOf(context)->dateMask;
    resultText(context, oracleformat::isoText(oracleformat::parseDate(text, mask)));
}

void destroyState(void* state)
{
    delete static_cast<ConnectionState*>(state);
}

} // namespace

// Takes ownership of state, which must come from new and must not be deleted by the caller.
void registerBuiltinFunctions(sqlite3* db, ConnectionState* state)
{
    // Only this registration carries the destructor; the others share the pointer, and a second
    // destructor would free it twice.
    define(db, "user", 0, false, state, guarded<user>, destroyState);
    define(db, "sysdate", 0, false, state, guarded<sysdate>);
    // SQLite takes -1 as any number of arguments, which is why decode checks the count itself.
    define(db, "decode", -1, true, state, guarded<decode>);
    define(db, "nvl", 2, true, state, guarded<nvl>);
    define(db, "to_number", 1, true, state, guarded<toNumber>);
    define(db, "to_char", 1, false, state, guarded<toChar>);
    define(db, "to_char", 2, false, state, guarded<toChar>);
    define(db, "to_date", 1, false, state, guarded<toDate>);
    define(db, "to_date", 2, false, state, guarded<toDate>);
}

} // namespace erpdb
