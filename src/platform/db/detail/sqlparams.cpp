/*
 * Finds ":name" parameters in SQL text, rewrites them as "?" or "$n", and splits a text into
 * statements. Both scanners, findParamMarks and splitStatements, walk the text once and ask
 * skipLiteral at each position, so colons and semicolons inside quotes and comments are passed
 * over in the same way. The marks carry positions in the text they were found in, and the
 * rewriting functions must be given that same text, with the marks in their original order.
 */
#include "platform/db/detail/sqlparams.h"

namespace db::detail {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Returns the position after the closing quote, or the end of the text when the quote is never
// closed. A doubled quote stands for one inside the text: in 'it''s' the pair at 3 and 4 is
// stepped over and the result is 7.
int skipQuoted(const QString& text, int at, QChar quote)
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

// The tag of a dollar quote ("$$" or "$tag$") starting at at; empty when there is none.
QString dollarTag(const QString& text, int at)
{
    int end = at + 1;
    // Digits end the tag, so a numbered parameter such as "$1" is not taken for a dollar quote.
    while (end < text.size() && (text[end].isLetter() || text[end] == QLatin1Char('_')))
        ++end;
    if (end >= text.size() || text[end] != QLatin1Char('$'))
        return QString();
    return text.mid(at, end - at + 1);
}

// Where the quoted text, identifier or comment starting at i ends; i when none starts there.
int skipLiteral(const QString& text, int i)
{
    const int size = static_cast<int>(text.size());
    const QChar c = text[i];
    const QChar next = i + 1 < size ? text[i + 1] : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        return skipQuoted(text, i, c);
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        // Stops at the line break, not after it; the caller then passes it as an ordinary
        // character.
        const int end = static_cast<int>(text.indexOf(QLatin1Char('\n'), i));
        return end < 0 ? size : end;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const int end = static_cast<int>(text.indexOf(QLatin1String("*/"), i + 2));
        return end < 0 ? size : end + 2;
    }
    // A "$" after a name character belongs to an identifier, as in a$b$, and opens no quote.
    if (c == QLatin1Char('$') && (i == 0 || !isNameChar(text[i - 1]))) {
        const QString tag = dollarTag(text, i);
        if (!tag.isEmpty()) {
            // Looks for the identical tag, so a "$$" inside "$tag$ ... $tag$" does not end it.
            const int end = static_cast<int>(text.indexOf(tag, i + tag.size()));
            return end < 0 ? size : end + static_cast<int>(tag.size());
        }
    }
    return i;
}

bool startsBlock(const QString& statement)
{
    // Eight characters are enough for the longer word, DECLARE, and keep the copy in upper case
    // short.
    const QString head = statement.trimmed().left(8).toUpper();
    return head.startsWith(QLatin1String("BEGIN")) || head.startsWith(QLatin1String("DECLARE"));
}

} // namespace

std::vector<ParamMark> findParamMarks(const QString& text)
{
    std::vector<ParamMark> marks;
    const int size = static_cast<int>(text.size());
    int i = 0;
    while (i < size) {
        const QChar c = text[i];
        const QChar next = i + 1 < size ? text[i + 1] : QChar();
        const int skipped = skipLiteral(text, i);
        if (skipped != i) {
            // Jumps over both characters. In "x::int" a step of one would leave ":int" to be read
            // as a parameter.
            i = skipped;
        } else if (c == QLatin1Char(':') && (next == QLatin1Char(':') || next == QLatin1Char('='))) {
            i += 2;
        } else if (c == QLatin1Char(':') && isNameChar(next)) {
            int end = i + 1;
            while (end < size && isNameChar(text[end]))
                ++end;
            // The length counts the colon and the name does not: "a = :id" gives position 4,
            // length 3 and name "id".
            marks.push_back({i, end - i, text.mid(i + 1, end - i - 1)});
            i = end;
        } else {
            ++i;
        }
    }
    return marks;
}

QStringList splitStatements(const QString& text)
{
    QStringList statements;
    const int size = static_cast<int>(text.size());
    int from = 0;
    int i = 0;
    while (i < size) {
        const int skipped = skipLiteral(text, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        // In a block from stays where it is, so each later ";" is tested against the same
        // beginning and the block grows to the end of the text.
        if (text[i] == QLatin1Char(';') && !startsBlock(text.mid(from, i - from))) {
            statements.append(text.mid(from, i - from));
            from = i + 1;
        }
        ++i;
    }
    // What follows the last ";" is a statement too. For "a; ;b" the list is "a", " ", "b" before
    // the blank one is removed.
    statements.append(text.mid(from));
    statements.removeIf([](const QString& statement) { return statement.trimmed().isEmpty(); });
    return statements;
}

QStringList paramNames(const std::vector<ParamMark>& marks)
{
    QStringList names;
    for (const ParamMark& mark : marks) {
        // The spelling of the first appearance is kept: ":Id, :x, :ID" gives "Id" and "x".
        if (!names.contains(mark.name, Qt::CaseInsensitive))
            names.append(mark.name);
    }
    return names;
}

namespace {

// Copies the stretches between marks and puts replacement(mark) in place of each. Marks must be
// ascending and must not overlap, as from only moves forward.
template <typename Replacement>
QString replaceMarks(const QString& text, const std::vector<ParamMark>& marks, Replacement replacement)
{
    QString result;
    result.reserve(text.size());
    int from = 0;
    for (const ParamMark& mark : marks) {
        result.append(QStringView(text).mid(from, mark.position - from));
        result.append(replacement(mark));
        from = mark.position + mark.length;
    }
    result.append(QStringView(text).mid(from));
    return result;
}

} // namespace

QString toPositional(const QString& text, const std::vector<ParamMark>& marks)
{
    // A name used twice becomes two "?", so values have to be supplied per mark, not per name.
    return replaceMarks(text, marks, [](const ParamMark&) { return QStringLiteral("?"); });
}

QString toNumbered(const QString& text, const std::vector<ParamMark>& marks)
{
    const QStringList names = paramNames(marks);
    return replaceMarks(text, marks, [&names](const ParamMark& mark) {
        qsizetype number = 1;
        // Needs no bounds check, because names was built from these marks and holds each of their
        // names. For :x, :y, :X the numbers are 1, 2, 1.
        while (names[number - 1].compare(mark.name, Qt::CaseInsensitive) != 0)
            ++number;
        return QLatin1Char('$') + QString::number(number);
    });
}

} // namespace db::detail
