/*
 * Sorts Qt type ids into whole and floating numbers; Bool counts as whole, and an id that neither
 * function accepts is left for the caller to place.
 */
#include "platform/db/detail/metatypes.h"

namespace db::detail {

bool isIntegerMetaType(int id)
{
    switch (id) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isFloatMetaType(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

} // namespace db::detail
