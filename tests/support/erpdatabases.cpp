/*
 * Creates each backend's database on first request and keeps it for later tests, under a name
 * taken from the running program.
 */
#include "support/erpdatabases.h"

#include <QCoreApplication>

namespace testsupport {

ErpDatabases::ErpDatabases(const char* name, const char* fixture)
    : m_name(name)
    , m_fixture(fixture)
{}

ErpDatabase& ErpDatabases::of(Backend backend)
{
    std::unique_ptr<ErpDatabase>& database = m_databases[backend];
    if (!database) {
        // Stored only once the fixture has run: if it throws, the map entry stays null and the
        // next call starts afresh.
        auto made = std::make_unique<ErpDatabase>(backend, QString::fromLatin1(m_name));
        // A server refuses an empty statement; suites that write their own tables give none.
        if (*m_fixture != '\0')
            made->execute(QString::fromUtf8(m_fixture));
        database = std::move(made);
    }
    return *database;
}

ErpDatabases& programDatabases(const char* fixture)
{
    static const QByteArray name = "ven118_" + QCoreApplication::applicationName().toLatin1();
    static ErpDatabases databases(name.constData(), fixture);
    return databases;
}

} // namespace testsupport
