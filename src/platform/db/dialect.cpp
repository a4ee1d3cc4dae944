/*
 * Turns a driver name into a Dialect and answers, for a given dialect, how its database behaves.
 * Names are matched in dialectForDriver() alone; the other functions take the enum and give fixed
 * answers without any state.
 */
#include "platform/db/dialect.h"

#include "platform/db/error.h"

namespace db {

Dialect dialectForDriver(const QString& driver)
{
    // " qpsql " becomes "QPSQL"; the error below still quotes the text as it was given.
    const QString name = driver.trimmed().toUpper();
    if (name == QLatin1String("QSQLITE") || name == QLatin1String("SQLITE"))
        return Dialect::SQLite;
    if (name == QLatin1String("QPSQL") || name == QLatin1String("POSTGRESQL")
        || name == QLatin1String("POSTGRES"))
        return Dialect::PostgreSQL;
    if (name == QLatin1String("QOCI") || name == QLatin1String("ORACLE"))
        return Dialect::Oracle;
    throw Error(QStringLiteral("Unsupported database driver '%1'").arg(driver));
}

QString qtDriverName(Dialect dialect)
{
    switch (dialect) {
    case Dialect::SQLite:
        return QStringLiteral("QSQLITE");
    case Dialect::PostgreSQL:
        return QStringLiteral("QPSQL");
    case Dialect::Oracle:
        return QStringLiteral("QOCI");
    }
    // Reached only by a value outside the enum, as each dialect has its case above.
    return {};
}

// dialectForDriver() accepts these names too, since it ignores case, so a display name can be
// turned back into its dialect.
QString dialectName(Dialect dialect)
{
    switch (dialect) {
    case Dialect::SQLite:
        return QStringLiteral("SQLite");
    case Dialect::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case Dialect::Oracle:
        return QStringLiteral("Oracle");
    }
    return {};
}

bool opensAFile(Dialect dialect)
{
    return dialect == Dialect::SQLite;
}

bool reachedByHost(Dialect dialect)
{
    return dialect == Dialect::PostgreSQL;
}

bool takesRolePasswordInText(Dialect dialect)
{
    return dialect == Dialect::Oracle;
}

bool provesRolePasswordByChallenge(Dialect dialect)
{
    return dialect == Dialect::PostgreSQL;
}

bool convertsImplicitly(Dialect dialect)
{
    // Tests for the exception: a dialect added to the enum counts as converting here, while the
    // predicates that test with == answer false for it.
    return dialect != Dialect::PostgreSQL;
}

bool knowsLogOnUser(Dialect dialect)
{
    return dialect == Dialect::Oracle;
}

} // namespace db
