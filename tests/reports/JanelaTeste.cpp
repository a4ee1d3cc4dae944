/*
 * Prepares the report window tests: it holds the rows put into each fresh ERP database and the
 * SetUp that builds database, data module, lookup dialog and window on top of one another. The
 * data module and the lookup are also published through global pointers, which are set before the
 * window is created. TearDown in the header takes the chain apart in reverse.
 */
#include "JanelaTeste.h"

#include "platform/db/connection.h"
#include "support/erpsettings.h"
#include "support/postgresserver.h"

// googletest finds this overload by the argument's type, so a failed comparison shows the text
// itself in quotes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Company 1, March 2026. Invoices 1000 (client 10, load list 500) and 1001 (client 20,
// load list 501) carry traced boxes shipped in mode "L"; 1002 (client 10, load list 501)
// only a box of mode "R", 1004 (client 20) only a box without origin, 1003 is of February.
const char* const kDados = R"sql(
insert into main.erp_config values ('default_user', 'ana');
insert into main.usuario_empresa values ('ANA', 1), ('ANA', 2), ('ANA', 7);
insert into norva_fis.empresa (codigo_empresa, razao_social) values
  (1, 'Norva Hospitalar'), (2, 'Filial Dois'), (3, 'Sem Permissao'), (7, 'Sete');
insert into norva_fin.cliente (codigo_cliente, razao_social) values
  (10, 'Hospital Alfa'), (20, 'Hospital D''Avila'), (30, 'Clinica Gama');
insert into norva_ven.produto values
  (1, '9', 'Peito', 'ANV9', 1), (2, '10', 'Coxa', 'ANV10', 0), (3, '1A', 'Letras', null, null);
insert into norva_ven.romaneio values
  (500, 1, '2026-03-02 08:15:00', null), (501, 1, '2026-03-20', null), (502, 1, '2026-02-10', null);
insert into norva_ven.pedido values
  (100, 1, 10, 500, null), (101, 1, 20, 501, null), (102, 1, 10, 501, null), (103, 1, 10, 502, null),
  (104, 1, 20, 501, null);
insert into norva_mat.nota_saida values
  (1, 1, 1000, '1', '2026-03-01', 10, 100, 500),
  (2, 1, 1001, '1', '2026-03-31', 20, 101, 501),
  (3, 1, 1002, '1', '2026-03-15', 10, 102, 501),
  (4, 1, 1003, '1', '2026-02-20', 10, 103, 502),
  (5, 1, 1004, '1', '2026-03-10', 20, 104, 501);
insert into norva_ven.item_pedido values
  (1, 100, 1, 1, 'L'), (2, 101, 2, 1, 'L'), (3, 102, 1, 1, 'R'), (4, 103, 1, 1, 'L'), (5, 104, 1, 1, 'L');
insert into norva_ven.item_pedido_lote values (1, 1), (2, 2), (3, 3), (4, 4), (5, 5);
insert into norva_pcp.lote_entrada values
  (11, 1, 1, 7001, 1, '2026-06-01', 4, 10.5, 0.5, 11),
  (12, 2, 2, 7001, 1, '2026-06-01', 2, 3.0, 0.5, 12),
  (13, 1, 3, 7001, 1, '2026-06-01', 1, 1.0, 0.5, 13),
  (14, 1, 4, 7001, 1, '2026-06-01', 1, 1.0, 0.5, 14),
  (15, 1, 5, null, 1, '2026-06-01', 1, 1.0, 0.5, 15);
)sql";

} // namespace

void ReportWindowTest::SetUp()
{
    ASSERT_TRUE(m_pasta.isValid());
    // Checked before the database object is created, because creating it needs the server.
    if (Banco() == testsupport::Backend::PostgreSQL) {
        VEN118_REQUIRE_POSTGRES();
    }
    // Named after the program: programs run side by side on the server.
    m_banco = std::make_unique<testsupport::ErpDatabase>(Banco(), QStringLiteral("ven118_")
                                                                      + QCoreApplication::applicationName());
    // The literal holds plain bytes, so it is decoded explicitly as UTF-8 before it is run.
    m_banco->execute(QString::fromUtf8(kDados));

    m_modulo = std::make_unique<TDataModule_Library>(nullptr, testsupport::erpSettings(*m_banco, QString()));
    // QtSqlite and native SQLite differ by this connection parameter; it is appended to the
    // existing ones so that the others are kept.
    if (Banco() == testsupport::Backend::QtSqlite)
        m_modulo->Database1->setParameters(m_modulo->Database1->parameters()
                                           << QStringLiteral("NATIVE SQLITE=FALSE"));
    // Points at an object owned by m_modulo, so it must be set back to null before that object is
    // destroyed, as TearDown does.
    DataModule_Library = m_modulo.get();
    m_pesquisa = std::make_unique<TF_PesquisaGlobal5>();
    F_PesquisaGlobal5 = m_pesquisa.get();
    m_janela = std::make_unique<Janela>();
}
