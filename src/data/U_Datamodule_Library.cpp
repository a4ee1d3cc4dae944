/*
 * Builds the objects the module shares and configures the connection without opening it. When
 * Database1 connects, its callback prepares the new session in a fixed order: role,
 * national-language settings, then company. The queries find the connection by the name in
 * DataBaseName, not through a pointer, so that name must be set on Database1 before they run. The
 * translation file is loaded during construction, apart from the database, and a failure there
 * leaves the rest of the module usable.
 */
#include "data/U_Datamodule_Library.h"

#include "data/StatementCatalogue.h"
#include "data/ToolkitLocalizer.h"
#include "erpdb/install.h"
#include "erpdb/roleproof.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/lang/dispatcher.h"
#include "platform/lang/qttranslations.h"
#include "platform/ui/guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

// Starts null; neither the constructor nor the destructor of the class touches it.
TDataModule_Library* DataModule_Library = nullptr;

namespace {

// Every SQLite connection becomes a session of the ERP's development database.
void installErpDatabase(sqlite3* handle)
{
    // A failure of the install leaves here as a db::Error, its message read as UTF-8.
    try {
        erpdb::install(handle);
    } catch (const std::exception& e) {
        throw db::Error(QString::fromUtf8(e.what()));
    }
}

// The password as a quoted identifier, so that no character of it changes the statement.
QString quotedPassword(const QString& password)
{
    // A quote inside the password is doubled: a"b becomes "a""b".
    QString inner = password;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

// The initializer of m_traducoesQt dereferences siLangDispatcher_Main, so the dispatcher has to
// stay declared before it in the class. Both language lists follow the same order: Portuguese with
// pt_BR, Spanish with es, English with en.
TDataModule_Library::TDataModule_Library(QObject* parent, const InstallationSettings& settings)
    : QObject(parent)
    , siLangDispatcher_Main(new lang::Dispatcher(
          {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}, this))
    , Database1(new db::Connection(this))
    , cxLocalizer(new ToolkitLocalizer(this))
    , m_traducoesQt(new lang::QtTranslations(
          *siLangDispatcher_Main, {QStringLiteral("pt_BR"), QStringLiteral("es"), QStringLiteral("en")},
          this))
    , m_rolePassword(settings.rolePassword)
    , m_erpDatabase(installErpDatabase)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    Database1->setObjectName(QStringLiteral("Database1"));
    cxLocalizer->setObjectName(QStringLiteral("cxLocalizer"));

    Database1->setName(QString::fromLatin1(DataBaseName));
    Database1->setDriver(settings.driver.isEmpty() ? QStringLiteral("ORACLE") : settings.driver);
    Database1->setParameters(ConfiguredParameters(settings));
    // Has to be set before the first connection opens; otherwise that session would go without
    // role, language settings and company.
    Database1->setAfterConnect([this](db::Connection&) { Database1AfterConnect(); });
    // Qt searches the translator installed last first: the firm's own file keeps the last word
    // over Qt's translations, which are installed anew at every change of language.
    connect(siLangDispatcher_Main, &lang::Dispatcher::activeLanguageChanged, cxLocalizer, [this] {
        if (cxLocalizer->isActive()) {
            // Off and on again, since setActive ignores a call that changes nothing. Installing
            // anew puts the translator back in front of the others.
            cxLocalizer->setActive(false);
            cxLocalizer->setActive(true);
        }
    });

    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Closed while the module's own members still exist; Database1 itself is a child and is
    // deleted later by the QObject destructor.
    Database1->close();
}

QStringList TDataModule_Library::ConfiguredParameters(const InstallationSettings& settings)
{
    const QString user = settings.userName.isEmpty() ? QStringLiteral("norva$admin") : settings.userName;
    // Server name, user and password get an entry even when the setting is empty, unlike the host
    // entries further down. DEFAULT COMPANY is read back in Database1AfterConnect as the first
    // company of the session.
    QStringList parameters{
        QStringLiteral("SERVER NAME=") + settings.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + user,
        QStringLiteral("PASSWORD=") + settings.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
    const std::pair<const char*, QString> server[] = {{"HOST NAME=", settings.hostName},
                                                      {"PORT=", settings.port},
                                                      {"DATABASE NAME=", settings.databaseName}};
    // An empty setting adds no entry at all: with only a host configured, the list gains HOST NAME
    // and neither PORT nor DATABASE NAME.
    for (const auto& [name, value] : server) {
        if (!value.isEmpty())
            parameters.append(QLatin1String(name) + value);
    }
    return parameters;
}

QString TDataModule_Library::LocalizerFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
}

void TDataModule_Library::DataModuleCreate()
{
    // The translation file is optional, so its absence ends the method without an error.
    const QString path = LocalizerFilePath();
    if (!QFileInfo::exists(path))
        return;
    // When loadFromFile throws, the two calls after it are skipped and the localizer stays
    // inactive.
    ui::runGuarded(this, [&] {
        cxLocalizer->loadFromFile(path);
        // Counted from 0, so this is the file's second language; with a single language,
        // setLanguage falls back to 0.
        cxLocalizer->setLanguage(1);
        cxLocalizer->setActive(true);
    });
}

void TDataModule_Library::Database1AfterConnect()
{
    db::Query query;
    query.setDatabaseName(QString::fromLatin1(DataBaseName));

    // SQLite has no role password; the firm's database takes it as part of the statement;
    // a PostgreSQL server is answered a challenge, so the password never reaches its log.
    QString answer;
    if (db::provesRolePasswordByChallenge(query.dialect())) {
        // The first two fields of the challenge and the role password together make the answer.
        // The query is closed again before its text is replaced.
        SetCatalogueSql(query, QStringLiteral("DataModule.RoleChallenge"));
        query.open();
        answer = QString::fromStdString(erpdb::roleAnswer(query.field(0).asString().toStdString(),
                                                          query.field(1).asString().toStdString(),
                                                          m_rolePassword.toStdString()));
        query.close();
    }
    // Three cases follow. The password is appended to the text, so the catalogue's statement must
    // end exactly where the password belongs; or the answer is bound as resposta; or, as with the
    // SQLite statement, there is no parameter and the text runs as it stands.
    SetCatalogueSql(query, QStringLiteral("DataModule.SetRole"));
    if (db::takesRolePasswordInText(query.dialect()))
        query.setSql(query.text() + quotedPassword(m_rolePassword));
    else if (query.paramCount() > 0)
        query.param(QStringLiteral("resposta")).setText(answer);
    query.execute();

    SetCatalogueSql(query, QStringLiteral("DataModule.SetNlsParameters"));
    query.execute();

    // The number is read by the rules of the default locale. An empty or unreadable value fails
    // the conversion and company 1 is used.
    bool ok = false;
    const double empresa = QLocale().toDouble(
        Database1->parameter(QStringLiteral("DEFAULT COMPANY")).trimmed(), &ok);
    SetCatalogueSql(query, QStringLiteral("DataModule.SetEmpresa"));
    query.param(QStringLiteral("empresa")).setFloat(ok ? empresa : 1.0);
    query.execute();
}

// Lasts as long as the session: a new connection goes through Database1AfterConnect and starts
// again from DEFAULT COMPANY.
void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    db::Query query;
    query.setDatabaseName(QString::fromLatin1(DataBaseName));
    SetCatalogueSql(query, QStringLiteral("DataModule.SetEmpresa"));
    query.param(QStringLiteral("empresa")).setFloat(codigo_empresa);
    query.execute();
}
