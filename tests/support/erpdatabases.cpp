#include "support/erpdatabases.h"

namespace testsupport {

ErpDatabases::ErpDatabases(const char* name, const char* fixture)
    : m_name(name)
    , m_fixture(fixture)
{}

ErpDatabase& ErpDatabases::of(Backend backend)
{
    std::unique_ptr<ErpDatabase>& database = m_databases[backend];
    if (!database) {
        database = std::make_unique<ErpDatabase>(backend, QString::fromLatin1(m_name));
        database->execute(QString::fromUtf8(m_fixture));
    }
    return *database;
}

} // namespace testsupport
