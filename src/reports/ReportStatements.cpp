/*
 * Registers the report's statements for all three dialects in one call.
 */
#include "reports/ReportStatements.h"

void AddReportStatements(db::Catalogue& catalogue)
{
    AddReportOracleStatements(catalogue);
    AddReportSqliteStatements(catalogue);
    AddReportPostgresqlStatements(catalogue);
}
