#pragma once

namespace db {
class Catalogue;
}

// The report's fixed statements, one text per dialect (ReportStatements_oracle.cpp,
// ReportStatements_sqlite.cpp, ReportStatements_postgresql.cpp), under the names of the
// queries that run them: "Q_Empresa", "Q_Analitico" and "Q_Sintetico".
void AddReportStatements(db::Catalogue& catalogue);

void AddReportOracleStatements(db::Catalogue& catalogue);
void AddReportSqliteStatements(db::Catalogue& catalogue);
void AddReportPostgresqlStatements(db::Catalogue& catalogue);
