#pragma once

#include "support/erpbackend.h"

#include <map>
#include <memory>

namespace testsupport {

// One ERP database per backend for a whole test suite, each filled with the suite's fixture
// the first time a test asks for it: creating a server database per test would be slow.
class ErpDatabases
{
public:
    // name tells the server's databases apart; fixture is written for both, as execute() takes,
    // or empty.
    ErpDatabases(const char* name, const char* fixture);

    ErpDatabase& of(Backend backend);
    // Drops every database; for the suite's TearDownTestSuite.
    void clear() { m_databases.clear(); }

private:
    const char* m_name;
    const char* m_fixture;
    std::map<Backend, std::unique_ptr<ErpDatabase>> m_databases;
};

// The program's databases, named after the program (test programs run side by side on the
// server) and filled with fixture; a program gives every call the same fixture.
ErpDatabases& programDatabases(const char* fixture);

} // namespace testsupport
