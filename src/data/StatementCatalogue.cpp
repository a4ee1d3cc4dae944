/*
 * Keeps one catalogue of SQL texts for the module and copies the one matching a query's dialect
 * into it.
 */
#include "data/StatementCatalogue.h"

#include "platform/db/query.h"

db::Catalogue& StatementCatalogue()
{
    // A local static, so the three tables are added once, on the first call.
    static db::Catalogue catalogue = [] {
        db::Catalogue filled;
        AddOracleStatements(filled);
        AddSqliteStatements(filled);
        AddPostgresqlStatements(filled);
        return filled;
    }();
    return catalogue;
}

void SetCatalogueSql(db::Query& query, const QString& name)
{
    query.setSql(StatementCatalogue().text(query.dialect(), name));
}
