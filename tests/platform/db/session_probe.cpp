#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

// Stands in for a plug-in: adopts a handle from the loading program and reads through it;
// -1 when the handle is refused.
extern "C" Q_DECL_EXPORT int probeRowCount(db::Handle handle)
{
    db::Connection connection;
    connection.setName(QStringLiteral("Probe"));
    try {
        connection.adopt(handle);
    } catch (const db::Error&) {
        return -1;
    }
    db::Query query;
    query.setDatabaseName(QStringLiteral("probe"));
    query.setSql(QStringLiteral("select count(*) from host_rows"));
    query.open();
    return static_cast<int>(query.field(0).asInteger());
}
