#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

#include <memory>

// The shared query routines: each call runs its own transient query on "Data_Base" and
// keeps nothing between calls. Database errors reach the caller, except in
// GetLogotipoEmpresa.

// The database server's clock.
QDateTime GetDataServidor();

// The company's name with the letters a to z in capitals; "<Todas>" for a code of 0 or
// less (without querying); empty when there is no such company.
QString GetNomeEmpresa(double codigo);

// The logo of the session's current company, or nothing: no row, no logo, bytes that are
// no image and any database error all give nothing.
std::unique_ptr<QImage> GetLogotipoEmpresa();

// The session's current company as an int (NULL reads as 0).
QVariant GetEmpresaAtual();

// First column of the first row of "SELECT campo FROM tabela WHERE chave = :1" (and
// condicao when given), valor bound as its text; null when no row matches. tabela, campo,
// chave and condicao come from the calling code, never from what a user typed.
QVariant GetValorCampo(const QString& tabela, const QString& campo, const QString& chave,
                       const QString& condicao, const QVariant& valor);

// The host's parameters from the session table as "name=value" lines, each ended by CR LF,
// the "*BDE*" marker removed; then deletes those rows.
QString GetParametrosSessao();
