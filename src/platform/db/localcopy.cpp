/*
 * Fills a data set from another one's rows and lets single values be overwritten. copyFrom() has
 * to come first, as setValue() changes rows that are already there and adds none.
 */
#include "platform/db/localcopy.h"

#include "platform/db/detail/rowstore.h"
#include "platform/db/error.h"

namespace db {

LocalCopy::LocalCopy(QObject* parent)
    : DataSet(parent)
{}

void LocalCopy::copyFrom(const DataSet& source)
{
    if (!source.isActive())
        throw Error(named(QStringLiteral("cannot copy a closed data set")));
    setStore(std::make_unique<detail::RowStore>(storeOf(source)));
}

void LocalCopy::setValue(int row, int column, const QVariant& value)
{
    field(column);
    // Catches a negative row() passed on by the current-row overload.
    if (row < 0 || row >= recordCount())
        throw Error(named(QStringLiteral("row %1 out of range").arg(row)));
    store().column(column).setValue(row, value);
}

void LocalCopy::setValue(int column, const QVariant& value)
{
    setValue(row(), column, value);
}

} // namespace db
