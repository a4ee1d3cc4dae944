/*
 * Checks the free functions that look things up through the data module's connection: server time,
 * company name and logo, current company, a single field of a table, and session parameters. They
 * take no connection argument, so the fixture's module has to exist, and the first lookup logs on.
 * The tests pin down how failures differ: some functions throw, some give an empty or null result.
 */
#include "erpfixture.h"

#include "data/U_Rotinas_Library.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <QLocale>

namespace {

class RotinasTest : public ErpFixture
{};

TEST_P(RotinasTest, DataServidorIsTheServersClock)
{
    // Two seconds of slack on both sides allow for a server time cut to whole seconds, which may
    // lie up to a second before the local clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime server = GetDataServidor();
    EXPECT_TRUE(server.isValid());
    EXPECT_GE(server, before);
    EXPECT_LE(server, QDateTime::currentDateTime().addSecs(2));
}

TEST_P(RotinasTest, NomeEmpresaOfNoCompanyAsksNothing)
{
    // A closed connection with nowhere to log on: any query would fail.
    m_module->Database1->setParameters(unreachable());
    EXPECT_EQ(GetNomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(GetNomeEmpresa(-1), QStringLiteral("<Todas>"));
    EXPECT_FALSE(m_module->Database1->isConnected());
    // Company 1 does need a query, and its failure proves that the parameters above really lead
    // nowhere.
    EXPECT_THROW(GetNomeEmpresa(1), db::Error);
}

TEST_P(RotinasTest, NomeEmpresaCapitalisesOnlyPlainLetters)
{
    // The accented letters of "Laticínios são joão ltda" stay small; just a to z are raised.
    EXPECT_EQ(GetNomeEmpresa(2), QStringLiteral("LATICíNIOS SãO JOãO LTDA"));
    EXPECT_EQ(GetNomeEmpresa(2.0), GetNomeEmpresa(2));
    // An unknown company gives an empty name, not the "<Todas>" of 0 and below.
    EXPECT_EQ(GetNomeEmpresa(99), QString());
}

TEST_P(RotinasTest, LogotipoOfTheCurrentCompany)
{
    m_module->SetEmpresa(1);
    const auto logo = GetLogotipoEmpresa();
    // Stops here on a null logo, because the next line dereferences it.
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(8, 4));
}

TEST_P(RotinasTest, LogotipoGivesNothingForEveryFailure)
{
    for (double empresa : {99.0, 2.0, 3.0}) { // no row, NULL logo, bytes that are no image
        m_module->SetEmpresa(empresa);
        EXPECT_EQ(GetLogotipoEmpresa(), nullptr) << empresa;
    }
    // An open session would still reach the database, so it is closed before the parameters
    // change.
    m_module->Database1->close();
    m_module->Database1->setParameters(unreachable());
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr);
}

TEST_P(RotinasTest, LogotipoWithoutAnyConnectionNamedDataBase)
{
    // Destroying the module takes its connection along; TearDown's second reset then finds an
    // empty pointer.
    m_module.reset();
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr);
}

TEST_P(RotinasTest, EmpresaAtualReadsNullAsZero)
{
    m_module->SetEmpresa(7);
    EXPECT_EQ(GetEmpresaAtual(), QVariant(7));
    // QVariant compares numbers by value whatever their type, so the type needs a check of its
    // own.
    EXPECT_EQ(GetEmpresaAtual().typeId(), QMetaType::Int);
    // SetEmpresa takes a number, so the null is set by SQL; the 7 before it shows that 0 is not a
    // leftover.
    execute(QStringLiteral("select norva_pkg_norva_set_empresa(null)"));
    EXPECT_EQ(GetEmpresaAtual(), QVariant(0));
}

TEST_P(RotinasTest, ValorCampoBindsTheKeyAsItsText)
{
    const QString tabela = QStringLiteral("NORVA_VEN.PRODUTO P");
    const QString campo = QStringLiteral("P.DESCRICAO");
    const QString chave = QStringLiteral("P.CODIGO_PRODUTO");
    // The code column holds text: 12 and 12.0 as numbers both bind "12", while the string "12.0"
    // is bound as it stands and finds the other product.
    EXPECT_EQ(GetValorCampo(tabela, campo, chave, QString(), QVariant(12)), QVariant(QStringLiteral("Doze")));
    EXPECT_EQ(GetValorCampo(tabela, campo, chave, QString(), QVariant(12.0)),
              QVariant(QStringLiteral("Doze")));
    EXPECT_EQ(GetValorCampo(tabela, campo, chave, QString(), QVariant(QStringLiteral("12.0"))),
              QVariant(QStringLiteral("Doze ponto zero")));
    // The default locale decides the text of 12.5, so it is fixed here and put back below for the
    // tests that follow.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(GetValorCampo(tabela, campo, chave, QString(), QVariant(12.5)),
              QVariant(QStringLiteral("Doze e meio")));
    // The process's decimal separator: a Brazilian process binds "12,5".
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_TRUE(GetValorCampo(tabela, campo, chave, QString(), QVariant(12.5)).isNull());
    QLocale::setDefault(QLocale::system());
    EXPECT_TRUE(GetValorCampo(tabela, campo, chave, QString(), QVariant(13)).isNull());
    EXPECT_TRUE(GetValorCampo(tabela, campo, chave, QString(), QVariant()).isNull());
}

TEST_P(RotinasTest, ValorCampoAddsTheConditionAndKeepsTheColumnsType)
{
    const QString tabela = QStringLiteral("NORVA_FIS.EMPRESA");
    EXPECT_EQ(GetValorCampo(tabela, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
                            QString(), 7),
              QVariant(qint64(7)));
    // Company 7 exists but has no logo, so the added condition leaves no row and the result is
    // null.
    EXPECT_TRUE(GetValorCampo(tabela, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                              QStringLiteral("LOGOTIPO IS NOT NULL"), 7)
                    .isNull());
    // A statement that fails throws, unlike one that finds nothing.
    EXPECT_THROW(GetValorCampo(QStringLiteral("NORVA_FIN.NAO_EXISTE"), QStringLiteral("X"),
                               QStringLiteral("Y"), QString(), 1),
                 db::Error);
}

TEST_P(RotinasTest, ParametrosSessaoInOrderThenDeleted)
{
    execute(QStringLiteral("insert into norva.norva_session values"
                           " ('*BDE*LANGUAGE', '2', 3), ('*BDE*SERVER NAME', 'ERP', 1),"
                           " ('*BDE*A*BDE*B', null, 2), ('OTHER', 'x', 0), ('*bde*LOWER', 'y', 4)"));
    // Rows come in the order of the third column, 1 to 3. The marker is removed wherever it
    // occurs, so '*BDE*A*BDE*B' becomes AB, and its null value leaves nothing after the equals
    // sign. The last line ends in a line break too.
    EXPECT_EQ(GetParametrosSessao(), QStringLiteral("SERVER NAME=ERP\r\nAB=\r\nLANGUAGE=2\r\n"));
    // The rows read are gone; the lower-case marker does not match and survives with OTHER.
    EXPECT_EQ(values(QStringLiteral("select name from norva.norva_session order by name")),
              QStringList({QStringLiteral("*bde*LOWER"), QStringLiteral("OTHER")}));
}

TEST_P(RotinasTest, ParametrosSessaoWithoutRowsStillDeletes)
{
    EXPECT_EQ(GetParametrosSessao(), QString());
    EXPECT_TRUE(
        traced().contains(QStringLiteral("delete from norva.norva_session where name like '*BDE*%'")));
}

VEN118_ON_EVERY_BACKEND(RotinasTest);

} // namespace
