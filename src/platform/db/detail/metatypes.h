#pragma once

#include <QMetaType>

namespace db::detail {

// Qt value types that a column holds as Integer and a parameter binds as one.
bool isIntegerMetaType(int id);
// Qt value types that a column holds as Float and a parameter binds as one.
bool isFloatMetaType(int id);

} // namespace db::detail
