#include "erpfixture.h"

#include "erpdb/schema.h"
#include "erpdb/statement.h"
#include "platform/db/query.h"

#include <sqlite3.h>

#include <QBuffer>
#include <QImage>

namespace {

int traceStatement(unsigned, void*, void* statement, void*)
{
    tracedStatements().append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
    return 0;
}

std::string bitmapBytes()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

} // namespace

QStringList& tracedStatements()
{
    static QStringList statements;
    return statements;
}

void ErpFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_mainPath = QString::fromStdString(erpdb::createDatabase(m_dir.path().toStdString()));
    sqlite3* raw = nullptr;
    sqlite3_open(m_mainPath.toUtf8().constData(), &raw);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    erpdb::attachSchemaFiles(raw);
    erpdb::execute(raw, "insert into main.erp_config values ('default_user', 'norva$admin');"
                        "insert into norva_fis.empresa (codigo_empresa, razao_social) values"
                        " (2, 'Laticínios são joão ltda'), (7, 'Sete');"
                        "insert into norva_fis.empresa (codigo_empresa, razao_social, logotipo) values"
                        " (3, 'Três', cast('not an image' as blob));"
                        "insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao) values"
                        " (1, '12', 'Doze'), (2, '12.0', 'Doze ponto zero'), (3, '12.5', 'Doze e meio');");
    const std::string logo = bitmapBytes();
    erpdb::Statement(
        raw, "insert into norva_fis.empresa (codigo_empresa, razao_social, logotipo) values (1, 'Norva', ?1)")
        .bindBlob(1, logo.data(), static_cast<int>(logo.size()))
        .run();

    tracedStatements().clear();
    m_trace = std::make_unique<db::SqliteHook>(
        [](sqlite3* handle) { sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traceStatement, nullptr); });
    m_module = std::make_unique<TDataModule_Library>(nullptr, settings());
}

void ErpFixture::TearDown()
{
    m_module.reset();
    m_trace.reset();
}

InstallationSettings ErpFixture::settings() const
{
    InstallationSettings settings;
    settings.driver = QStringLiteral("QSQLITE");
    settings.serverName = m_mainPath;
    settings.userName = QStringLiteral("norva$admin");
    return settings;
}

QString ErpFixture::value(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("data_base"));
    query.setSql(sql);
    query.open();
    if (query.isEmpty())
        return QStringLiteral("<no row>");
    return query.field(0).isNull() ? QStringLiteral("<null>") : query.field(0).asString();
}

void ErpFixture::execute(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("data_base"));
    query.setSql(sql);
    query.execute();
}
