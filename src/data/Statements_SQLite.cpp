// The same statements on the development database (erpdb): the ERP's procedures and
// packages are functions called with select, and nulls sort last as on the firm's database.
#include "data/StatementCatalogue.h"

// Each statement is filed under the name the calling code asks for. Column aliases and parameter
// names belong to that agreement: callers read NOME, LOGOTIPO or EMPRESA with fieldByName and bind
// empresa by name, so a rename here has to be made there too.
void AddSqliteStatements(db::Catalogue& catalogue)
{
    const db::Dialect sqlite = db::Dialect::SQLite;
    // Without a parameter in the text, Database1AfterConnect binds no answer: it does so only when
    // paramCount is above 0.
    catalogue.add(sqlite, QStringLiteral("DataModule.SetRole"),
                  QStringLiteral("select norva_set_role('NORVA_USER')"));
    catalogue.add(sqlite, QStringLiteral("DataModule.SetNlsParameters"),
                  QStringLiteral("select norva_set_nls_parameters()"));
    catalogue.add(sqlite, QStringLiteral("DataModule.SetEmpresa"),
                  QStringLiteral("select norva_pkg_norva_set_empresa(:empresa)"));
    catalogue.add(sqlite, QStringLiteral("GetDataServidor"), QStringLiteral("select sysdate() \"Data\""));
    catalogue.add(
        sqlite, QStringLiteral("GetNomeEmpresa"),
        QStringLiteral("select RAZAO_SOCIAL NOME from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    catalogue.add(sqlite, QStringLiteral("GetLogotipoEmpresa"),
                  QStringLiteral("SELECT LOGOTIPO FROM NORVA_FIS.EMPRESA\n"
                                 " WHERE CODIGO_EMPRESA = norva_pkg_norva_get_empresa()"));
    catalogue.add(sqlite, QStringLiteral("GetEmpresaAtual"),
                  QStringLiteral("select norva_pkg_norva_get_empresa() EMPRESA from dual"));
    // The asterisks are plain characters, as LIKE's wildcards are % and _, so a name has to begin
    // with *BDE*. SQLite sorts nulls first in ascending order unless told otherwise, hence the
    // explicit nulls last.
    catalogue.add(
        sqlite, QStringLiteral("GetParametrosSessao.Select"),
        QStringLiteral(
            "select * from norva.norva_session where name like '*BDE*%' order by n_value nulls last"));
    // Keep this filter equal to the one in the Select: GetParametrosSessao deletes right after
    // reading, and a wider filter would remove rows it never returned.
    catalogue.add(sqlite, QStringLiteral("GetParametrosSessao.Delete"),
                  QStringLiteral("delete from norva.norva_session where name like '*BDE*%'"));
    catalogue.add(sqlite, QStringLiteral("Erro.MensagemErro"),
                  QStringLiteral("select norva_pkg_erro_mensagem_erro(:1) mensagem"));
    catalogue.add(sqlite, QStringLiteral("Erro.GravaInconsistencia"),
                  QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
    // Two statements in one text, split by the semicolon: the function call, then a delete that,
    // having no where clause, empties the table.
    catalogue.add(sqlite, QStringLiteral("Erro.ZeraInconsistencia"),
                  QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia();"
                                 " delete from norva_fis.inconsistencia_contabilizacao"));
    // descricao is an extra column with the first 250 characters, while i.* still carries the
    // whole descricao_erro.
    catalogue.add(sqlite, QStringLiteral("ProcessarContabilizacaoInconsistencia.Q_Inconsistencia"),
                  QStringLiteral("select i.*,\n"
                                 "       substr(i.descricao_erro, 1, 250) descricao\n"
                                 "  from norva_fis.inconsistencia_contabilizacao i\n"
                                 "order by i.data nulls last,\n"
                                 "         i.especie nulls last\n"
                                 " "));
}
