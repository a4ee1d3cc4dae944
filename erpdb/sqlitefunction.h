/*
 * Helpers for writing SQL functions in C++ for SQLite. A body reads its arguments with textOf,
 * isNumeric and numberOf and sets its result with resultNumber or resultText. Wrapped in guarded,
 * it becomes a plain callback that define can register.
 */
#pragma once

#include "erpdb/oracleformat.h"
#include "erpdb/statement.h"

#include <sqlite3.h>

#include <exception>
#include <string>

namespace erpdb::detail {

using FunctionBody = void (*)(sqlite3_context*, int, sqlite3_value**);

// Turns an exception of a function body into the SQL error of its statement.
template <FunctionBody Body>
void guarded(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // An exception must not unwind through SQLite's C code, which calls this function. Bodies must
    // throw types derived from std::exception, as others pass this handler.
    try {
        Body(context, argc, argv);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

// Registers a UTF-8 function; a failure is thrown with SQLite's message.
inline void define(sqlite3* db, const char* name, int argc, bool deterministic, void* state,
                   FunctionBody body, void (*destroy)(void*) = nullptr)
{
    // The deterministic flag lets SQLite reuse a result for equal arguments, so it must be false
    // for a function that depends on session state or time.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    // SQLite calls destroy on state even when the registration fails, so the caller must not free
    // it again after the exception.
    if (sqlite3_create_function_v2(db, name, argc, flags, state, body, nullptr, nullptr, destroy)
        != SQLITE_OK)
        throw DatabaseError(std::string("cannot register ") + name + ": " + sqlite3_errmsg(db));
}

inline std::string textOf(sqlite3_value* value)
{
    // The text is fetched before its byte count because fetching may convert the value. NULL comes
    // back as an empty string, so a body that treats them differently must test the type itself.
    const auto* data = sqlite3_value_text(value);
    return data ? std::string(reinterpret_cast<const char*>(data), sqlite3_value_bytes(value))
                : std::string();
}

inline bool isNumeric(sqlite3_value* value)
{
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

inline void resultNumber(sqlite3_context* context, const Number& number)
{
    if (number.isInteger)
        sqlite3_result_int64(context, number.integer);
    else
        sqlite3_result_double(context, number.real);
}

inline void resultText(sqlite3_context* context, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, which may be a temporary of the body.
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A numeric argument as it is, a text one read strictly as digits.
inline std::optional<Number> numberOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        // Integers stay 64-bit: as a double, 9007199254740993 would become 9007199254740992.
        return Number{true, sqlite3_value_int64(value), 0.0};
    case SQLITE_FLOAT: {
        Number number;
        number.isInteger = false;
        number.real = sqlite3_value_double(value);
        return number;
    }
    default:
        // Blobs come here too and are read as text. The text '12' becomes a number here, though
        // isNumeric says false for it.
        return oracleformat::toNumber(textOf(value));
    }
}

} // namespace erpdb::detail
