/*
 * Adds name lookup and row comparison on top of the source's virtual functions.
 */
#include "datasource.h"

#include <stdexcept>

namespace report {

QVariant DataSource::value(const QString& name) const
{
    return value(requireField(name));
}

bool DataSource::sameValue(int field, int row)
{
    const int current = this->row();
    // Read before seeking, because value() answers for whichever row is current; the position is
    // put back below.
    const QVariant here = value(field);
    seek(row);
    const bool same = value(field) == here;
    seek(current);
    return same;
}

int DataSource::requireField(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw std::invalid_argument("Campo inexistente nos dados do relatório: " + name.toStdString());
    return index;
}

} // namespace report
