#pragma once

#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// The server of a test run is the one libpq's environment names (PGHOST, PGPORT, PGUSER,
// PGDATABASE), as ./build.sh test exports it for its private cluster. Empty when the server
// answers; else why not.
QString postgresMissing();

// True where a test that cannot reach the server must fail rather than skip.
bool serverRequired();

// Drops and creates the database name on the server; every test program uses its own.
void recreateDatabase(const QString& name);

} // namespace testsupport

// Ends the current test unless the server answers: a failure under CI=true, else a skip
// naming why.
#define VEN118_REQUIRE_POSTGRES() \
    do { \
        const QString ven118Missing = testsupport::postgresMissing(); \
        if (!ven118Missing.isEmpty()) { \
            if (testsupport::serverRequired()) \
                FAIL() << "PostgreSQL needed: " << ven118Missing.toStdString(); \
            GTEST_SKIP() << "PostgreSQL not available: " << ven118Missing.toStdString(); \
        } \
    } while (false)
