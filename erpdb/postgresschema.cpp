/*
 * Builds the PostgreSQL side of the ERP database by running the compiled-in scripts over a PgLink.
 * The tables script runs first, then functions and role, and last the salted digest of the role
 * password is stored. Creating a log-on role grants norva_user, so that role must exist by then.
 * The indexes are a separate call, to be made after a bulk load.
 */
#include "erpdb/postgresschema.h"

#include "erpdb/roleproof.h"
#include "erpdb/schemasql.h"

#include <cctype>
#include <stdexcept>

namespace erpdb {
namespace {

// The server's longest name (NAMEDATALEN - 1); a longer one would be cut short silently.
constexpr std::size_t kMaxRoleName = 63;

} // namespace

void createPostgresTables(PgLink& link, const std::string& rolePassword)
{
    link.execute(detail::schemaSql("postgresql/tables"));
    link.execute(detail::schemaSql("postgresql/functions"));
    link.execute(detail::schemaSql("postgresql/role"));
    // Through COPY, whose data the server's statement log never shows.
    const std::string salt = newRoleSalt();
    // COPY appends rows, so the old row goes first; a repeated run then replaces the password
    // under a fresh salt.
    link.execute("DELETE FROM norva.role_senha WHERE role = 'NORVA_USER'");
    // COPY's text format separates columns by tabs and ends a row with a newline. Salt and digest
    // are hex digits, so neither needs escaping.
    link.copy("COPY norva.role_senha (role, sal, digest) FROM STDIN",
              "NORVA_USER\t" + salt + "\t" + roleDigest(salt, rolePassword) + "\n");
}

std::string createPostgresUser(PgLink& link, const std::string& user, const std::string& password)
{
    std::string name;
    // User "ANA" on database "Erp" becomes "ana@erp". The cast to unsigned char matters because
    // tolower is undefined for negative values, which bytes of accented letters can be.
    for (const char c : user + "@" + link.databaseName())
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The length counts bytes: a 50-byte user, the "@" and a 12-byte database name make 63 and
    // pass, one byte more throws.
    if (name.size() > kMaxRoleName)
        throw std::runtime_error("the log-on role \"" + name + "\" is longer than the server's "
                                 + std::to_string(kMaxRoleName) + " bytes; choose a shorter --user");
    const std::string role = link.literal(name);
    // DO takes no parameters, hence the literals. An existing role skips CREATE ROLE but still
    // gets the new password and the grant. The block is one statement, so a failure in it undoes
    // all three steps.
    link.execute("DO $$ BEGIN\n"
                 "  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                 + role
                 + ") THEN\n"
                   "    EXECUTE format('CREATE ROLE %I LOGIN', "
                 + role
                 + ");\n"
                   "  END IF;\n"
                   "  EXECUTE format('ALTER ROLE %I PASSWORD %L', "
                 + role + ", " + link.literal(link.encryptedPassword(name, password))
                 + ");\n"
                   "  EXECUTE format('GRANT norva_user TO %I', "
                 + role
                 + ");\n"
                   "END $$");
    return name;
}

void createPostgresIndexes(PgLink& link)
{
    link.execute(detail::schemaSql("postgresql/indexes"));
}

} // namespace erpdb
