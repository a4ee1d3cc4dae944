// A PostgreSQL server that logs every statement sees no password: not the demo loader's,
// not a log-on's, not a role activation's, right or wrong.
#include "data/InstallationSettings.h"
#include "data/U_Datamodule_Library.h"
#include "erpdb/pglink.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "support/postgresserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// The server programs are looked for in this one folder; without initdb there, the test is skipped
// or, where a server is required, fails.
const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// A cluster of its own in a temporary folder, reached only through a socket there, with
// log_statement=all and the server's default log_min_error_statement. Its superuser logs on
// without a password; every other role needs its password.
class LoggingServer
{
public:
    // Throws nothing on failure: each step that goes wrong leaves its reason in m_failure and ends
    // the setup, so the caller has to ask failure() before using the server.
    LoggingServer()
    {
        if (!QFile::exists(kBin + QStringLiteral("initdb"))) {
            m_failure = QStringLiteral("no PostgreSQL 15 server programs in ") + kBin;
            return;
        }
        // The server refuses to run as root; its folder then belongs to the postgres user.
        if (geteuid() == 0) {
            const passwd* owner = getpwnam("postgres");
            // The temporary folder is open to its owner alone, so it must change hands before the
            // postgres user can create the cluster in it.
            if (!owner || chown(m_dir.path().toLocal8Bit().constData(), owner->pw_uid, owner->pw_gid) != 0) {
                m_failure = QStringLiteral("no postgres user to run the server as");
                return;
            }
        }
        // Encoding and locale are given explicitly, so the cluster does not depend on the
        // machine's language settings.
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data(), QStringLiteral("-U"), QStringLiteral("ven118"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")}))
            return;
        // Truncating keeps the file initdb made, and with it the owner, so the server can still
        // read it. PostgreSQL takes the first matching line: ven118 is let in by the first, and
        // other roles fall through to the password line.
        QFile hba(data() + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || hba.write("local all ven118 trust\nlocal all all scram-sha-256\n") < 0) {
            m_failure = QStringLiteral("cannot write pg_hba.conf");
            return;
        }
        // Closing flushes the rules to disk before the server starts and reads them.
        hba.close();
        // With -w the call returns once the server accepts connections. There is no TCP listener,
        // so port 5432 merely names the socket file in the folder and cannot clash with another
        // server on the machine. Turning fsync off is acceptable because the cluster is thrown
        // away.
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), data(), QStringLiteral("-l"), logPath(), QStringLiteral("-w"),
             QStringLiteral("start"), QStringLiteral("-o"),
             QStringLiteral("-c listen_addresses='' -k %1 -p 5432 -c log_statement=all -c fsync=off")
                 .arg(m_dir.path())});
        m_started = m_failure.isEmpty();
    }

    // Runs before the members are destroyed, so the server is down by the time m_dir removes its
    // folder.
    ~LoggingServer() { stop(); }

    // May be called twice: the test stops the server to read its log, and the destructor then
    // finds m_started false. Fast mode disconnects clients instead of waiting for them, which
    // matters because the test's admin link is still open.
    void stop()
    {
        if (m_started)
            run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"),
                 QStringLiteral("-w"), QStringLiteral("stop")});
        m_started = false;
    }

    QString failure() const { return m_failure; }
    QString folder() const { return m_dir.path(); }
    // A host that starts with a slash is taken by libpq as the folder of the socket.
    std::string conninfo(const QString& database) const
    {
        return QStringLiteral("host=%1 port=5432 user=ven118 dbname=%2")
            .arg(folder(), database)
            .toStdString();
    }
    // An unreadable log comes back empty, which the test notices because the statements it looks
    // for are then absent.
    QByteArray log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    // A folder below the temporary one, as initdb wants an empty directory while the socket and
    // the log lie beside it.
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("server.log")); }

    // Runs one server program to its end and reports success; otherwise the program's name and its
    // merged output become m_failure. As root it goes through runuser, and the prepends build the
    // command from back to front: runuser -u postgres -- followed by the program and its
    // arguments.
    bool run(const QString& program, QStringList arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (geteuid() == 0) {
            arguments.prepend(kBin + program);
            // Ends runuser's own options, so that -D and the like reach the server program.
            arguments.prepend(QStringLiteral("--"));
            arguments.prepend(QStringLiteral("postgres"));
            arguments.prepend(QStringLiteral("-u"));
            process.start(QStringLiteral("runuser"), arguments);
        } else {
            process.start(kBin + program, arguments);
        }
        // The wait also fails when the program could not be started at all or takes longer than
        // two minutes.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            m_failure = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_failure;
    bool m_started = false;
};

struct Loaded
{
    // Stays -1 when the loader crashes, does not start or exceeds its five minutes, so it cannot
    // pass for exit code 0.
    int status = -1;
    QString output;
};

// Runs the demo loader as a separate process against the given database. The settings argument is
// the path of the file it writes, which the test loads afterwards to log on.
Loaded loadDemo(const std::string& conninfo, const QString& settings)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ERP_DEMO_DB),
                  {QStringLiteral("--boxes"), QStringLiteral("40"), QStringLiteral("--settings"), settings,
                   QStringLiteral("--postgres"), QString::fromStdString(conninfo)});
    Loaded loaded;
    if (process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit)
        loaded.status = process.exitCode();
    loaded.output = QString::fromLocal8Bit(process.readAll());
    return loaded;
}

// Logs the data module on by itself with settings; the session's user and current role, or
// the database's error.
QString logOn(const InstallationSettings& settings)
{
    // A module of its own for each call, so no earlier session can stand in for a log-on that
    // should fail.
    TDataModule_Library module(nullptr, settings);
    try {
        module.Database1->open();
        db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        // The session user stays the one that logged on, while the current user changes when a
        // role is activated; the pair therefore shows both steps.
        query.setSql(QStringLiteral("select session_user || ' as ' || current_user"));
        query.open();
        return query.field(0).asString();
    } catch (const db::Error& e) {
        // Success and failure share one return type, so callers compare the whole text for the
        // first and search for a fragment in the second.
        return e.message();
    }
}

TEST(ServerLog, HoldsNoPasswordOfLogOnsRoleActivationsOrDemoLoads)
{
    LoggingServer server;
    if (!server.failure().isEmpty()) {
        if (testsupport::serverRequired())
            FAIL() << server.failure().toStdString();
        GTEST_SKIP() << server.failure().toStdString();
    }
    // The databases are created from "postgres", which initdb provides in a new cluster.
    erpdb::PgLink admin(server.conninfo(QStringLiteral("postgres")));
    admin.execute("create database erp1");
    admin.execute("create database erp2");

    const QString firstPath = QDir(server.folder()).filePath(QStringLiteral("erp1.ini"));
    const QString secondPath = QDir(server.folder()).filePath(QStringLiteral("erp2.ini"));
    const Loaded first = loadDemo(server.conninfo(QStringLiteral("erp1")), firstPath);
    // Going on would make no sense without the settings file, hence an assertion that ends the
    // test.
    ASSERT_EQ(first.status, 0) << first.output.toStdString();
    const InstallationSettings firstSettings = InstallationSettings::load(firstPath);
    EXPECT_EQ(logOn(firstSettings), QStringLiteral("norva$admin@erp1 as norva_user"));

    // A second demo on the same server leaves the first one's settings working.
    const Loaded second = loadDemo(server.conninfo(QStringLiteral("erp2")), secondPath);
    ASSERT_EQ(second.status, 0) << second.output.toStdString();
    const InstallationSettings secondSettings = InstallationSettings::load(secondPath);
    EXPECT_EQ(logOn(secondSettings), QStringLiteral("norva$admin@erp2 as norva_user"));
    // Logging on with the first settings again, after the second load, would fail if that load had
    // changed the first one's passwords.
    EXPECT_EQ(logOn(firstSettings), QStringLiteral("norva$admin@erp1 as norva_user"));

    // A copy with one field changed, so the refusal can be put down to that field.
    InstallationSettings wrongRole = firstSettings;
    wrongRole.rolePassword = QStringLiteral("Wr9cqU8fcXqwml5vbSc");
    const QLatin1String refused("ORA-01924: role 'NORVA_USER' not granted or does not exist");
    EXPECT_TRUE(logOn(wrongRole).contains(refused));
    // Each database checks its own role password.
    InstallationSettings otherRole = firstSettings;
    otherRole.rolePassword = secondSettings.rolePassword;
    EXPECT_TRUE(logOn(otherRole).contains(refused));
    InstallationSettings wrongLogOn = firstSettings;
    wrongLogOn.password = QStringLiteral("Wr0taH7vGzGsakx9pdDq");
    // This one is turned away at the log-on itself, before any role is activated.
    EXPECT_TRUE(logOn(wrongLogOn).contains(QLatin1String("password authentication failed")));

    // Stopped first, so the log is finished when it is read; the folder stays until the server
    // object goes.
    server.stop();
    const QByteArray log = server.log();
    // The log is the one asked for: it shows every statement, the failing ones included.
    for (const char* seen :
         {"statement: select sal, desafio from norva_role_desafio", "norva_set_role('NORVA_USER'",
          "ALTER ROLE", "ORA-01924", "COPY norva.role_senha"})
        EXPECT_TRUE(log.contains(seen)) << seen;
    // The four passwords that work and the two wrong ones, since a failed attempt must not be
    // written out either.
    const QString secrets[] = {firstSettings.password,  firstSettings.rolePassword,
                               secondSettings.password, secondSettings.rolePassword,
                               wrongRole.rolePassword,  wrongLogOn.password};
    for (const QString& secret : secrets) {
        // An empty text is contained in any log and a very short one could turn up by chance, so
        // the search means something only for long secrets.
        ASSERT_GE(secret.size(), 16);
        // The failure message leaves the password out, to keep it from the test's own output.
        EXPECT_FALSE(log.contains(secret.toUtf8())) << "a password in the server's log";
    }
}

} // namespace
