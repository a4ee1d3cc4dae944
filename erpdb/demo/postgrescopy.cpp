/*
 * Streams the tables of an SQLite connection into PostgreSQL as COPY text. copyToPostgres gets
 * pairs of source and target names from tables, and copyTable turns each source table into one
 * line per row and hands the lines to the PgLink in blocks. appendValue picks the text form by the
 * type SQLite holds for that value in that row, not by the declared column type. The target tables
 * must already exist with the same column names, since only COPY statements are sent.
 */
#include "erpdb/demo/postgrescopy.h"

#include "erpdb/schema.h"
#include "erpdb/statement.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace erpdb {
namespace {

// A flush threshold rather than a cap: copyTable tests it after a whole row, so a block can pass
// it by up to one row.
constexpr std::size_t kBlockBytes = 16 << 20;

// The SQLite tables and the PostgreSQL tables they fill; main's ERP-wide tables are norva's there.
std::vector<std::pair<std::string, std::string>> tables(sqlite3* db)
{
    std::vector<std::pair<std::string, std::string>> names;
    std::vector<std::string> schemas{"main"};
    schemas.insert(schemas.end(), schemaNames().begin(), schemaNames().end());
    for (const auto& schema : schemas) {
        Statement list(db,
                       "select name from " + schema + ".sqlite_master where type = 'table' order by name");
        while (list.step()) {
            const std::string table = list.text(0);
            // For example, main.usuario_empresa goes to norva.usuario_empresa, while a table of
            // norva_fis keeps its schema name.
            names.emplace_back(schema + "." + table, (schema == "main" ? "norva" : schema) + "." + table);
        }
    }
    return names;
}

// COPY's text format ends a column at a tab and a row at a newline and reads a backslash as an
// escape, so none of these may go out raw.
void appendText(std::string& out, const unsigned char* text, int size)
{
    for (int i = 0; i < size; ++i) {
        const char c = static_cast<char>(text[i]);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// A blob as bytea's hex form, its backslash escaped for COPY.
void appendBlob(std::string& out, const unsigned char* bytes, int size)
{
    static const char digits[] = "0123456789abcdef";
    // COPY reduces the two backslashes to one, leaving the \x that bytea input expects. The bytes
    // 0A FF go out as \\x0aff, and an empty blob as the prefix alone.
    out += "\\\\x";
    for (int i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
}

void appendValue(std::string& out, sqlite3_stmt* row, int column)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        // COPY's NULL marker. A text value of \N stays distinct from it, because appendText
        // doubles the backslash.
        out += "\\N";
        break;
    case SQLITE_INTEGER:
        out += std::to_string(sqlite3_column_int64(row, column));
        break;
    case SQLITE_FLOAT: {
        char number[32];
        // Seventeen significant digits let any finite double read back unchanged.
        std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(row, column));
        out += number;
        break;
    }
    case SQLITE_BLOB:
        appendBlob(out, static_cast<const unsigned char*>(sqlite3_column_blob(row, column)),
                   sqlite3_column_bytes(row, column));
        break;
    default:
        appendText(out, sqlite3_column_text(row, column), sqlite3_column_bytes(row, column));
    }
}

void copyTable(sqlite3* db, PgLink& link, const std::string& from, const std::string& to)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, ("select * from " + from).c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(db));
    // Finalizes the statement on every way out, including a throw from the loop.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> row(raw, &sqlite3_finalize);
    const int columns = sqlite3_column_count(raw);
    // Naming the columns lets their order differ between the two databases.
    std::string copySql = "COPY " + to + " (";
    for (int column = 0; column < columns; ++column)
        copySql += std::string(column ? ", " : "") + sqlite3_column_name(raw, column);
    copySql += ") FROM STDIN";
    std::string block;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            if (column)
                block += '\t';
            appendValue(block, raw, column);
        }
        block += '\n';
        if (block.size() >= kBlockBytes) {
            link.copy(copySql, block);
            block.clear();
        }
    }
    if (rc != SQLITE_DONE)
        throw DatabaseError(sqlite3_errmsg(db));
    // Sends the rows left below the threshold; a table without rows sends no COPY at all.
    if (!block.empty())
        link.copy(copySql, block);
}

} // namespace

void copyToPostgres(sqlite3* db, PgLink& link)
{
    for (const auto& [from, to] : tables(db))
        copyTable(db, link, from, to);
}

} // namespace erpdb
