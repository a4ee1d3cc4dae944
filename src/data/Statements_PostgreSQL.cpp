// The same statements on a PostgreSQL server holding the ERP database (erpdb): the ERP's
// procedures and packages are functions called with select, under the names the SQLite
// connections give them; the session proves it knows the role's password by answering
// norva_role_desafio's challenge to norva_set_role before it takes the role.
#include "data/StatementCatalogue.h"

// Adds the PostgreSQL texts. Column aliases need care here: PostgreSQL folds unquoted names to
// lower case where Oracle folds them to upper case, so an alias is quoted where its capitals are
// to be kept.
void AddPostgresqlStatements(db::Catalogue& catalogue)
{
    const db::Dialect postgresql = db::Dialect::PostgreSQL;
    // Returns sal and desafio, from which the answer bound to :resposta in DataModule.SetRole is
    // made.
    catalogue.add(postgresql, QStringLiteral("DataModule.RoleChallenge"),
                  QStringLiteral("select sal, desafio from norva_role_desafio('NORVA_USER')"));
    // Two statements in one text, in this order: the function checks the answer first, then the
    // session switches to the role.
    catalogue.add(postgresql, QStringLiteral("DataModule.SetRole"),
                  QStringLiteral("select norva_set_role('NORVA_USER', :resposta); set role norva_user"));
    catalogue.add(postgresql, QStringLiteral("DataModule.SetNlsParameters"),
                  QStringLiteral("select norva_set_nls_parameters()"));
    catalogue.add(postgresql, QStringLiteral("DataModule.SetEmpresa"),
                  QStringLiteral("select norva_pkg_norva_set_empresa(:empresa)"));
    // PostgreSQL has no built-in sysdate(), so the database must provide this function.
    catalogue.add(postgresql, QStringLiteral("GetDataServidor"), QStringLiteral("select sysdate() \"Data\""));
    // Unquoted, the alias would come back as nome, not as the NOME that Oracle gives.
    catalogue.add(
        postgresql, QStringLiteral("GetNomeEmpresa"),
        QStringLiteral("select RAZAO_SOCIAL \"NOME\" from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    // The alias repeats the column's name on purpose: without the quoted form the result column
    // would be called logotipo.
    catalogue.add(postgresql, QStringLiteral("GetLogotipoEmpresa"),
                  QStringLiteral("SELECT LOGOTIPO \"LOGOTIPO\" FROM NORVA_FIS.EMPRESA\n"
                                 " WHERE CODIGO_EMPRESA = norva_pkg_norva_get_empresa()"));
    // PostgreSQL has no dual of its own, so the database must hold a relation of that name.
    catalogue.add(postgresql, QStringLiteral("GetEmpresaAtual"),
                  QStringLiteral("select norva_pkg_norva_get_empresa() \"EMPRESA\" from dual"));
    // With select * the columns carry the names the table gives them. The pattern has to match the
    // one in the delete below.
    catalogue.add(
        postgresql, QStringLiteral("GetParametrosSessao.Select"),
        QStringLiteral("select * from norva.norva_session where name like '*BDE*%' order by n_value"));
    // Unlike Oracle, PostgreSQL requires the word "from" here.
    catalogue.add(postgresql, QStringLiteral("GetParametrosSessao.Delete"),
                  QStringLiteral("delete from norva.norva_session where name like '*BDE*%'"));
    // The alias is unquoted, so the column arrives as mensagem, where Oracle delivers MENSAGEM.
    catalogue.add(postgresql, QStringLiteral("Erro.MensagemErro"),
                  QStringLiteral("select norva_pkg_erro_mensagem_erro(:1) mensagem"));
    // The function's name has 58 characters, within the 63 bytes PostgreSQL keeps of an identifier
    // by default; a longer one would be cut.
    catalogue.add(postgresql, QStringLiteral("Erro.GravaInconsistencia"),
                  QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
    // Two statements parted by a semicolon do the work of Oracle's single block: the reset
    // function first, then the delete.
    catalogue.add(postgresql, QStringLiteral("Erro.ZeraInconsistencia"),
                  QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia();"
                                 " delete from norva_fis.inconsistencia_contabilizacao"));
    // The same text as for Oracle: substr counts from 1 in both, so descricao again holds the
    // first 250 characters.
    catalogue.add(postgresql, QStringLiteral("ProcessarContabilizacaoInconsistencia.Q_Inconsistencia"),
                  QStringLiteral("select i.*,\n"
                                 "       substr(i.descricao_erro, 1, 250) descricao\n"
                                 "  from norva_fis.inconsistencia_contabilizacao i\n"
                                 "order by i.data,\n"
                                 "         i.especie\n"
                                 " "));
}
