// Statements of the data module and the shared routines as the firm's database runs them.
#include "data/StatementCatalogue.h"

// Adds the Oracle texts under names the other dialects use too: SetCatalogueSql looks a text up by
// dialect and name, so a renamed entry has to be renamed in the other tables and at its callers.
void AddOracleStatements(db::Catalogue& catalogue)
{
    const db::Dialect oracle = db::Dialect::Oracle;
    // The role's password is appended by the after-connect handler.
    catalogue.add(oracle, QStringLiteral("DataModule.SetRole"),
                  QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY "));
    // Procedures are called from an anonymous PL/SQL block, whose closing semicolon belongs to the
    // text.
    catalogue.add(oracle, QStringLiteral("DataModule.SetNlsParameters"),
                  QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
    catalogue.add(oracle, QStringLiteral("DataModule.SetEmpresa"),
                  QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"));
    // The quotes keep the column name as "Data"; unquoted, Oracle would return it as DATA.
    catalogue.add(oracle, QStringLiteral("GetDataServidor"),
                  QStringLiteral("select SYSDATE \"Data\" from DUAL"));
    catalogue.add(
        oracle, QStringLiteral("GetNomeEmpresa"),
        QStringLiteral("select RAZAO_SOCIAL NOME from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    // Takes no parameter: the company comes from the package function, unlike GetNomeEmpresa,
    // where the caller binds it.
    catalogue.add(oracle, QStringLiteral("GetLogotipoEmpresa"),
                  QStringLiteral("SELECT LOGOTIPO FROM NORVA_FIS.EMPRESA\n"
                                 " WHERE CODIGO_EMPRESA = NORVA.PKG_NORVA.GET_EMPRESA"));
    catalogue.add(oracle, QStringLiteral("GetEmpresaAtual"),
                  QStringLiteral("select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual"));
    // In LIKE the asterisks are ordinary characters and % is the wildcard, so '*BDE*X' matches and
    // 'BDE X' does not. Rows come in the order of n_value.
    catalogue.add(
        oracle, QStringLiteral("GetParametrosSessao.Select"),
        QStringLiteral("select * from norva.norva_session where name like '*BDE*%' order by n_value"));
    // Uses the same pattern as the select, so that the rows it read are the ones removed; change
    // both together. Oracle allows delete without "from".
    catalogue.add(oracle, QStringLiteral("GetParametrosSessao.Delete"),
                  QStringLiteral("delete norva.norva_session where name like '*BDE*%'"));
    catalogue.add(oracle, QStringLiteral("Erro.MensagemErro"),
                  QStringLiteral("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    catalogue.add(oracle, QStringLiteral("Erro.GravaInconsistencia"),
                  QStringLiteral("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    // Both steps sit in one block, so a single execution resets through the package and then
    // empties the table.
    catalogue.add(oracle, QStringLiteral("Erro.ZeraInconsistencia"),
                  QStringLiteral("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                 "  DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    // Adds descricao, the first 250 characters of descricao_erro, beside the full columns; a text
    // of 300 characters loses its last 50 there.
    catalogue.add(oracle, QStringLiteral("ProcessarContabilizacaoInconsistencia.Q_Inconsistencia"),
                  QStringLiteral("select i.*,\n"
                                 "       substr(i.descricao_erro, 1, 250) descricao\n"
                                 "  from norva_fis.inconsistencia_contabilizacao i\n"
                                 "order by i.data,\n"
                                 "         i.especie\n"
                                 " "));
}
