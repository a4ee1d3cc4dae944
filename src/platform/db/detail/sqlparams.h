#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace db::detail {

// One ":name" in a statement text.
struct ParamMark
{
    int position = 0;
    int length = 0;
    QString name;
};

// The ":name" marks of text, skipping quoted texts and identifiers, dollar quotes, comments, "::" casts
// and ":=" assignments.
std::vector<ParamMark> findParamMarks(const QString& text);

// The statements of text, split at each ";" outside quotes and comments, blank ones
// left out. A block ("BEGIN ...", "DECLARE ...") runs to the end of the text: its own
// ";" belong to it.
QStringList splitStatements(const QString& text);

// Distinct names of the marks, letter case ignored, in order of first appearance.
QStringList paramNames(const std::vector<ParamMark>& marks);

// text with every mark replaced by a positional "?".
QString toPositional(const QString& text, const std::vector<ParamMark>& marks);

// text with every mark replaced by "$n", n the place of its name in paramNames(marks) counted
// from 1: a name used twice is one server parameter.
QString toNumbered(const QString& text, const std::vector<ParamMark>& marks);

} // namespace db::detail
