#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// The statement lines of a grid's query reordered by one column, ascending: whatever follows
// the last "/* Clausula ORDER BY */" line (that line included) is replaced, or, without such
// a line, a "/* Clausula WHERE */" line is appended first. The field name is pasted as a quoted
// identifier, so it must come from the code (a grid's column), never from what a user typed.
QStringList orderByColumn(QStringList lines, const QString& fieldName);

} // namespace framework
