#pragma once

#include <QDateTime>

#include <cstdint>
#include <string_view>

namespace db::detail {

// Date-times held as a zone-less count: Julian day * 86400000 + milliseconds of the day.
std::int64_t toLocalCount(const QDateTime& value);
QDateTime fromLocalCount(std::int64_t count);

// Reads "YYYY-MM-DD" with an optional time "HH:MM[:SS[.fff]]" after a blank or "T".
bool parseIsoDateTime(std::string_view text, std::int64_t* count);

} // namespace db::detail
