/*
 * Replaces the ORDER BY tail of a query held as lines, using marker comments to find where it
 * starts.
 */
#include "framework/orderbycolumn.h"

namespace framework {

QStringList orderByColumn(QStringList lines, const QString& fieldName)
{
    const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
    const QString orderMarker = QStringLiteral("/* Clausula ORDER BY */");
    qsizetype marker = lines.size() - 1;
    // Searches backwards: with markers at indexes 3 and 7, only 7 onwards is cut. Ending at -1
    // means there is none.
    while (marker >= 0 && !lines.at(marker).contains(orderMarker))
        --marker;
    if (marker >= 0)
        lines.erase(lines.begin() + marker, lines.end());
    else
        lines << whereMarker;
    QString quoted = fieldName;
    // Doubling keeps a quote inside the name from ending the identifier.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    lines << orderMarker << QStringLiteral("ORDER BY \"%1\"").arg(quoted);
    return lines;
}

} // namespace framework
