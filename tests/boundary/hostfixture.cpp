/*
 * Builds the host around the plug-in: it picks the backend's database, writes a settings file,
 * points VEN118_SETTINGS at it and opens the connection "ERP". The helpers that read or write host
 * data go through that connection by name. The others reach the module's objects through Qt's list
 * of top-level widgets and the default database session, which host and plug-in share within one
 * process. TearDown unloads the plug-in first, then closes the connection it may have adopted.
 */
#include "hostfixture.h"

#include "erpdb/install.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/sqlitehook.h"
#include "platform/lang/dispatcher.h"
#include "support/erpdatabases.h"
#include "support/postgresserver.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <dlfcn.h>

namespace {

// The server clock stands at serverTime(): a fixed date in the ERP's configuration.
const char* const kFixture = R"sql(
insert into main.erp_config values ('default_user', 'norva$admin'), ('fixed_date', '2026-12-15 12:00:00');
)sql";

} // namespace

void HostFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    if (backend() == testsupport::Backend::PostgreSQL) {
        VEN118_REQUIRE_POSTGRES();
    }
    // Borrowed from the test support; the fixture does not free it.
    m_database = &testsupport::programDatabases(kFixture).of(backend());

    // The installation's settings: on the server, libpq's environment names host, port and user.
    const QString settingsPath = m_dir.filePath(QStringLiteral("ven118.ini"));
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    if (backend() == testsupport::Backend::PostgreSQL)
        settings.write(QStringLiteral("[database]\ndriver=QPSQL\ndatabase_name=%1\nuser_name=%2\n")
                           .arg(m_database->databaseName(), qEnvironmentVariable("PGUSER"))
                           .toUtf8());
    else
        settings.write(QStringLiteral("[database]\ndriver=QSQLITE\nserver_name=%1\nuser_name=norva$admin\n")
                           .arg(m_database->mainPath())
                           .toUtf8());
    // Closing flushes the text to disk, so a plug-in loaded later reads a complete file.
    settings.close();
    qputenv("VEN118_SETTINGS", settingsPath.toLocal8Bit());

    m_host.setName(QStringLiteral("ERP"));
    m_host.setDriver(m_database->driver());
    m_host.setParameters(m_database->parameters());
    // Has to exist before open(), so that erpdb::install is registered when the connection is
    // made.
    const db::SqliteHook erpDatabase(erpdb::install);
    m_host.open();
}

void HostFixture::TearDown()
{
    unloadPlugin();
    m_host.close();
    qunsetenv("VEN118_SETTINGS");
}

QDateTime HostFixture::serverTime()
{
    // Must match fixed_date in kFixture; changing one without the other shifts the clock tests.
    return QDateTime(QDate(2026, 12, 15), QTime(12, 0));
}

void HostFixture::writeSessionRows(const QList<std::pair<QString, QString>>& rows)
{
    db::Query insert;
    insert.setDatabaseName(QStringLiteral("ERP"));
    insert.setSql(QStringLiteral(
        "insert into norva.norva_session (name, c_value, n_value) values (:name, :value, :ordem)"));
    int order = 0;
    for (const auto& [name, value] : rows) {
        insert.param(QStringLiteral("name")).setText(name);
        insert.param(QStringLiteral("value")).setText(value);
        // Numbers the rows from 1 in list order, so a list of two is stored with n_value 1 and 2.
        insert.param(QStringLiteral("ordem")).setInteger(++order);
        insert.execute();
    }
}

QString HostFixture::hostValue(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("ERP"));
    query.setSql(sql);
    query.open();
    // The placeholder keeps NULL apart from an empty string in comparisons.
    return query.field(0).isNull() ? QStringLiteral("<null>") : query.field(0).asString();
}

void HostFixture::loadPlugin()
{
    m_plugin = std::make_unique<Plugin>(QStringLiteral(VEN118_PLUGIN_PATH));
}

void HostFixture::unloadPlugin()
{
    // Resetting an empty pointer does nothing, so a test may unload by itself before TearDown does
    // it again.
    m_plugin.reset();
    // Every test starts from a fresh load, so the library must really be gone.
    ASSERT_EQ(dlopen(VEN118_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

QWidget* HostFixture::moduleMainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("Application") && !window->parentWidget())
            return window;
    return nullptr;
}

QObject* HostFixture::moduleObject(const QString& name)
{
    QWidget* main = moduleMainWindow();
    return main ? main->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

db::Connection* HostFixture::database1()
{
    // Null once LibExit has released the module's objects.
    return db::Session::defaultSession().findConnection(QStringLiteral("Data_Base"));
}

int HostFixture::activeLanguage()
{
    QObject* module = moduleObject(QStringLiteral("DataModule_Library"));
    auto* dispatcher = module ? module->findChild<lang::Dispatcher*>(QStringLiteral("siLangDispatcher_Main"))
                              : nullptr;
    // The value -1 says that no dispatcher was found, so it cannot be mistaken for the fallback
    // language 1.
    return dispatcher ? dispatcher->activeLanguage() : -1;
}
