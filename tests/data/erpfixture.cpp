/*
 * Sets up and takes down the state around a database test. SetUp picks the shared database of the
 * backend, rewrites the logos, starts a fresh trace and then builds a closed data module on it.
 * The query helpers find the module's connection by name, so they work only while the module
 * exists and log on through it when it is closed.
 */
#include "erpfixture.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/erpdatabases.h"
#include "support/erpsettings.h"
#include "support/postgresserver.h"

#include <QBuffer>
#include <QImage>

namespace {

// The codes '12' and '12.0' are equal as numbers but differ as text, which lets a test tell how a
// key was bound.
const char* const kFixture = R"sql(
insert into main.erp_config values ('default_user', 'norva$admin');
insert into norva_fis.empresa (codigo_empresa, razao_social) values
  (1, 'Norva'), (2, 'Laticínios são joão ltda'), (3, 'Três'), (7, 'Sete');
insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao) values
  (1, '12', 'Doze'), (2, '12.0', 'Doze ponto zero'), (3, '12.5', 'Doze e meio');
)sql";

// Encodes the picture in memory; its 8 by 4 pixels are the size the logo test expects back.
QByteArray bitmapBytes()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A blob literal of each dialect.
QString blob(bool server, const QByteArray& bytes)
{
    const QString hex = QString::fromLatin1(bytes.toHex());
    // A BMP starts with the letters BM, so the literal begins decode('424d on the server and
    // X'424d elsewhere.
    return server ? QStringLiteral("decode('%1', 'hex')").arg(hex) : QStringLiteral("X'%1'").arg(hex);
}

} // namespace

void ErpFixture::SetUp()
{
    if (server()) {
        VEN118_REQUIRE_POSTGRES();
    }
    m_database = &testsupport::programDatabases(kFixture).of(GetParam());
    // Blobs have no literal common to both; written again by each test, they stay as described.
    m_database->execute(
        QStringLiteral("update norva_fis.empresa set logotipo = %1 where codigo_empresa = 1;"
                       "update norva_fis.empresa set logotipo = %2 where codigo_empresa = 3;"
                       "update norva_fis.empresa set logotipo = null where codigo_empresa = 2")
            .arg(blob(server(), bitmapBytes()), blob(server(), QByteArrayLiteral("not an image"))));
    // Started after the logo updates and before the module is built, so the trace begins with the
    // module's own statements.
    traceAgain();
    m_module = std::make_unique<TDataModule_Library>(nullptr, settings());
    if (GetParam() == testsupport::Backend::QtSqlite)
        m_module->Database1->setParameters(m_module->Database1->parameters()
                                           << QStringLiteral("NATIVE SQLITE=FALSE"));
}

void ErpFixture::TearDown()
{
    // The module goes first, while the recorder is still in place.
    m_module.reset();
    m_trace.reset();
}

void ErpFixture::traceAgain()
{
    // The recorder in place hands back the one before it when it goes.
    m_trace.reset();
    // Assigning without the reset would build the new recorder before the old one went, and the
    // old one's hand-back would then displace it.
    m_trace = std::make_unique<db::ScriptedFaults>();
}

InstallationSettings ErpFixture::settings() const
{
    return testsupport::erpSettings(*m_database, QStringLiteral("norva$admin"));
}

QStringList ErpFixture::unreachable() const
{
    // The list replaces the parameters as a whole; the server is missed by its database name,
    // SQLite by its path.
    return {server() ? QStringLiteral("DATABASE NAME=ven118_no_such_database")
                     : QStringLiteral("SERVER NAME=/nonexistent/no/such/erp.db")};
}

QString ErpFixture::value(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("data_base"));
    query.setSql(sql);
    query.open();
    // An absent row, a NULL and an empty text stay distinguishable in a failed comparison.
    if (query.isEmpty())
        return QStringLiteral("<no row>");
    return query.field(0).isNull() ? QStringLiteral("<null>") : query.field(0).asString();
}

QStringList ErpFixture::values(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("data_base"));
    query.setSql(sql);
    query.open();
    QStringList found;
    // Unlike value(), a NULL gets no marker here.
    for (query.first(); !query.eof(); query.next())
        found << query.field(0).asString();
    return found;
}

void ErpFixture::execute(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("data_base"));
    query.setSql(sql);
    query.execute();
}
