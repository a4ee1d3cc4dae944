#include "platform/db/detail/rowstore.h"

namespace db::detail {

int RowStore::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (m_columns[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace db::detail
