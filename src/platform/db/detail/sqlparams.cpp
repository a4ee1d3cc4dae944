#include "platform/db/detail/sqlparams.h"

namespace db::detail {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

int skipQuoted(const QString &text, int at, QChar quote)
{
    for (int i = at + 1; i < text.size(); ++i) {
        if (text[i] != quote)
            continue;
        if (i + 1 < text.size() && text[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return static_cast<int>(text.size());
}

} // namespace

std::vector<ParamMark> findParamMarks(const QString &text)
{
    std::vector<ParamMark> marks;
    const int size = static_cast<int>(text.size());
    int i = 0;
    while (i < size) {
        const QChar c = text[i];
        const QChar next = i + 1 < size ? text[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(text, i, c);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const int end = static_cast<int>(text.indexOf(QLatin1Char('\n'), i));
            i = end < 0 ? size : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = static_cast<int>(text.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? size : end + 2;
        } else if (c == QLatin1Char(':') && (next == QLatin1Char(':') || next == QLatin1Char('='))) {
            i += 2;
        } else if (c == QLatin1Char(':') && isNameChar(next)) {
            int end = i + 1;
            while (end < size && isNameChar(text[end]))
                ++end;
            marks.push_back({i, end - i, text.mid(i + 1, end - i - 1)});
            i = end;
        } else {
            ++i;
        }
    }
    return marks;
}

QStringList paramNames(const std::vector<ParamMark> &marks)
{
    QStringList names;
    for (const ParamMark &mark : marks) {
        if (!names.contains(mark.name, Qt::CaseInsensitive))
            names.append(mark.name);
    }
    return names;
}

QString toPositional(const QString &text, const std::vector<ParamMark> &marks)
{
    QString result;
    result.reserve(text.size());
    int from = 0;
    for (const ParamMark &mark : marks) {
        result.append(QStringView(text).mid(from, mark.position - from));
        result.append(QLatin1Char('?'));
        from = mark.position + mark.length;
    }
    result.append(QStringView(text).mid(from));
    return result;
}

} // namespace db::detail
