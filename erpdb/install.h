#pragma once

#include <sqlite3.h>

namespace erpdb {

// Makes one SQLite connection behave like a session of the firm's database:
// - attaches norva_fis, norva_fin, norva_ven, norva_mat and norva_pcp from the files
//   beside the main database file (erp.db), so NORVA_FIS.EMPRESA works as written;
// - attaches a private in-memory schema norva holding norva.norva_session(name, c_value,
//   n_value) and dual, so each connection sees only its own session rows;
// - makes LIKE case-sensitive;
// - registers the built-ins user(), sysdate() (erp_config's "fixed_date" when set),
//   decode(...), nvl(a, b), to_number(x),
//   to_char(x[, mask]), to_date(text[, mask]) and the ERP's objects under these names:
//     SET ROLE NORVA_USER IDENTIFIED BY ...       norva_set_role(role[, password])
//     NORVA.SET_NLS_PARAMETERS                    norva_set_nls_parameters()
//     NORVA.PKG_NORVA.SET_EMPRESA(x)              norva_pkg_norva_set_empresa(x)
//     NORVA.PKG_NORVA.GET_EMPRESA                 norva_pkg_norva_get_empresa()
//     norva.permissao_empresa(x)                  norva_permissao_empresa(x)
//     norva.pkg_erro.mensagem_erro(text)          norva_pkg_erro_mensagem_erro(text)
//     NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia
//                                                 norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia()
//     NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia
//                                                 norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()
//   Procedures are called as "select name(...)" and return NULL.
//   Two more stand in for what the firm's server does by itself:
//     norva_logon(user)   the connection's database user, as user() returns it (upper case);
//     norva_fis_pkg_inconsistencia_contabil_adiciona(empresa, data, chave, especie, documento,
//         descricao_erro)  an inconsistency found by the accounting, kept until zera.
// The database user starts as the URI parameter "user" of the main file
// ("file:erp.db?user=ana"), else erp_config's "default_user", else empty.
// Run it once per connection, right after it opens; failures are thrown as DatabaseError.
void install(sqlite3* db);

} // namespace erpdb
