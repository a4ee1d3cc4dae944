#pragma once

#include "platform/db/catalogue.h"

#include <QString>

namespace db {
class Query;
}

// The module's fixed statements, one text per dialect (Statements_Oracle.cpp,
// Statements_SQLite.cpp, Statements_PostgreSQL.cpp), filled on first use.
db::Catalogue& StatementCatalogue();

// Sets query's text to the statement name in the dialect of the query's connection.
void SetCatalogueSql(db::Query& query, const QString& name);

void AddOracleStatements(db::Catalogue& catalogue);
void AddSqliteStatements(db::Catalogue& catalogue);
void AddPostgresqlStatements(db::Catalogue& catalogue);
