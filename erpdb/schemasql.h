#pragma once

namespace erpdb::detail {

// Text of sql/<name>.sql, compiled in; nullptr for an unknown name.
const char* schemaSql(const char* name);

} // namespace erpdb::detail
