#include "erpdb/postgresschema.h"

#include "erpdb/schemasql.h"

#include <cctype>

namespace erpdb {

void createPostgresTables(PgLink& link, const std::string& rolePassword)
{
    link.execute(detail::schemaSql("postgresql/tables"));
    link.execute(detail::schemaSql("postgresql/functions"));
    link.execute(detail::schemaSql("postgresql/role"));
    link.execute("INSERT INTO norva.role_senha VALUES ('NORVA_USER', md5($1)) "
                 "ON CONFLICT (role) DO UPDATE SET senha = excluded.senha",
                 {rolePassword});
}

void createPostgresUser(PgLink& link, const std::string& user, const std::string& password)
{
    std::string name;
    for (const char c : user)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string role = link.literal(name);
    link.execute("DO $$ BEGIN\n"
                 "  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                 + role
                 + ") THEN\n"
                   "    EXECUTE format('CREATE ROLE %I LOGIN', "
                 + role
                 + ");\n"
                   "  END IF;\n"
                   "  EXECUTE format('ALTER ROLE %I PASSWORD %L', "
                 + role + ", " + link.literal(password)
                 + ");\n"
                   "  EXECUTE format('GRANT norva_user TO %I', "
                 + role
                 + ");\n"
                   "END $$");
}

void createPostgresIndexes(PgLink& link)
{
    link.execute(detail::schemaSql("postgresql/indexes"));
}

} // namespace erpdb
