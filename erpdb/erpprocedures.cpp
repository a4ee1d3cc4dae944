/*
 * Implements the ERP's stored procedures as SQLite functions that work on one ConnectionState per
 * connection. registerErpProcedures passes that state as user data, and each handler that needs it
 * fetches it with stateOf. The logon handler sets the user that permissaoEmpresa later checks, and
 * setEmpresa sets the company that getEmpresa returns. Accounting inconsistencies gather in
 * pendentes through adicionaInconsistencia, reach the table only through gravaInconsistencia, and
 * stay in memory until zeraInconsistencia.
 */
#include "erpdb/erpprocedures.h"

#include "erpdb/connectionstate.h"
#include "erpdb/sqlitefunction.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace erpdb {
namespace {

using namespace detail;

ConnectionState* stateOf(sqlite3_context* context)
{
    return static_cast<ConnectionState*>(sqlite3_user_data(context));
}

std::string upper(std::string text)
{
    // toupper is undefined for negative values, so each char goes through unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void logon(sqlite3_context* context, int, sqlite3_value** argv)
{
    stateOf(context)->user = upper(textOf(argv[0]));
    sqlite3_result_null(context);
}

// The role's password is not checked: a development database has no secret to guard.
void setRole(sqlite3_context* context, int, sqlite3_value** argv)
{
    // The role name is compared in upper case, so norva_user is accepted too. Any other role
    // throws.
    const std::string role = upper(textOf(argv[0]));
    if (role != "NORVA_USER")
        throw DatabaseError("ORA-01924: role '" + role + "' not granted or does not exist");
    sqlite3_result_null(context);
}

void setNlsParameters(sqlite3_context* context, int, sqlite3_value**)
{
    stateOf(context)->dateMask = "dd/mm/yyyy";
    sqlite3_result_null(context);
}

void setEmpresa(sqlite3_context* context, int, sqlite3_value** argv)
{
    const auto number = numberOf(argv[0]);
    // A fractional code is rounded to the nearest integer, halves away from zero, so 2.5 selects
    // company 3. An argument without a number clears the company, and getEmpresa then returns
    // NULL.
    if (number)
        stateOf(context)->empresa = number->isInteger ? number->integer : std::llround(number->real);
    else
        stateOf(context)->empresa.reset();
    sqlite3_result_null(context);
}

void getEmpresa(sqlite3_context* context, int, sqlite3_value**)
{
    const auto& empresa = stateOf(context)->empresa;
    if (empresa)
        sqlite3_result_int64(context, *empresa);
    else
        sqlite3_result_null(context);
}

void permissaoEmpresa(sqlite3_context* context, int, sqlite3_value** argv)
{
    const auto codigo = numberOf(argv[0]);
    // A missing code answers 0 rather than NULL, so a caller's comparison with 0 or 1 still works.
    if (!codigo) {
        sqlite3_result_int(context, 0);
        return;
    }
    Statement query(sqlite3_context_db_handle(context),
                    "select 1 from main.usuario_empresa where usuario = ?1 and codigo_empresa = ?2");
    // The user was put in upper case when it was stored, so usuario_empresa is searched with that
    // form.
    query.bind(1, stateOf(context)->user).bind(2, codigo->value());
    sqlite3_result_int(context, query.step() ? 1 : 0);
}

// First line of the error text without its error code: what a user can read when no
// message was written for the error.
std::string plainMessage(const std::string& error)
{
    std::string line = error.substr(0, error.find('\n'));
    // "ORA-01924: role 'X' not granted" becomes "role 'X' not granted". A line that starts with
    // ORA- but has no colon and blank is kept whole.
    if (line.rfind("ORA-", 0) == 0) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos)
            line.erase(0, colon + 2);
    }
    // Also drops the carriage return that a CRLF line end leaves behind.
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

void mensagemErro(sqlite3_context* context, int, sqlite3_value** argv)
{
    const std::string error = textOf(argv[0]);
    if (error.empty()) {
        sqlite3_result_null(context);
        return;
    }
    // Every padrao contained in the error text is a candidate and the longest, as the most
    // specific, wins: a pattern naming a constraint beats one with just the error code. Ties go to
    // the first in sort order, which keeps the answer the same from call to call.
    Statement query(sqlite3_context_db_handle(context),
                    "select mensagem from main.erro_mensagem where instr(?1, padrao) > 0 "
                    "order by length(padrao) desc, padrao limit 1");
    query.bind(1, error);
    resultText(context, query.step() ? query.text(0) : plainMessage(error));
}

void adicionaInconsistencia(sqlite3_context* context, int, sqlite3_value** argv)
{
    Inconsistencia item;
    // SQLite converts a NULL or non-numeric code to 0 here.
    item.codigoEmpresa = sqlite3_value_int64(argv[0]);
    item.data = textOf(argv[1]);
    item.chave = textOf(argv[2]);
    item.especie = textOf(argv[3]);
    item.documento = textOf(argv[4]);
    item.descricaoErro = textOf(argv[5]);
    stateOf(context)->pendentes.push_back(item);
    sqlite3_result_null(context);
}

void zeraInconsistencia(sqlite3_context* context, int, sqlite3_value**)
{
    stateOf(context)->pendentes.clear();
    sqlite3_result_null(context);
}

void gravaInconsistencia(sqlite3_context* context, int, sqlite3_value**)
{
    Statement insert(sqlite3_context_db_handle(context),
                     "insert into norva_fis.inconsistencia_contabilizacao "
                     "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                     "values (?1, ?2, ?3, ?4, ?5, ?6)");
    // Rows are inserted in the order they were added. The list is not cleared, so a second call
    // without zeraInconsistencia inserts the same rows again.
    for (const auto& item : stateOf(context)->pendentes) {
        insert.bind(1, item.codigoEmpresa).bind(2, item.data).bind(3, item.chave);
        insert.bind(4, item.especie).bind(5, item.documento).bind(6, item.descricaoErro);
        insert.run();
    }
    sqlite3_result_null(context);
}

} // namespace

// The handlers index argv without looking at the argument count, so the count given here must
// cover every index they read. For example, adicionaInconsistencia reads argv[0] to argv[5] and is
// registered with 6.
void registerErpProcedures(sqlite3* db, ConnectionState* state)
{
    define(db, "norva_logon", 1, false, state, guarded<logon>);
    define(db, "norva_set_role", 1, false, state, guarded<setRole>);
    // The second form takes a password as well; the handler reads just the role in argv[0].
    define(db, "norva_set_role", 2, false, state, guarded<setRole>);
    define(db, "norva_set_nls_parameters", 0, false, state, guarded<setNlsParameters>);
    define(db, "norva_pkg_norva_set_empresa", 1, false, state, guarded<setEmpresa>);
    define(db, "norva_pkg_norva_get_empresa", 0, false, state, guarded<getEmpresa>);
    define(db, "norva_permissao_empresa", 1, false, state, guarded<permissaoEmpresa>);
    define(db, "norva_pkg_erro_mensagem_erro", 1, false, state, guarded<mensagemErro>);
    define(db, "norva_fis_pkg_inconsistencia_contabil_adiciona", 6, false, state,
           guarded<adicionaInconsistencia>);
    define(db, "norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia", 0, false, state,
           guarded<zeraInconsistencia>);
    define(db, "norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia", 0, false, state,
           guarded<gravaInconsistencia>);
}

} // namespace erpdb
