#include "erpdb/postgresschema.h"

#include "erpdb/schemasql.h"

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

void createPostgresIndexes(PgLink& link)
{
    link.execute(detail::schemaSql("postgresql/indexes"));
}

} // namespace erpdb
