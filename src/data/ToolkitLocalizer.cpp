/*
 * Parses a sectioned text file into one hash table per language and answers Qt's translation
 * lookups from the table of the selected language. Loading and lookup meet in key(), which joins
 * context and source text the same way on both sides. The selected index is shared state:
 * setLanguage keeps it within the tables, and loadFromFile runs it again after replacing them,
 * because the lookups index without a check. Loading, choosing a language and activating are
 * separate steps, and Qt consults the object only while it is active.
 */
#include "data/ToolkitLocalizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// The 0x1f character keeps the two parts apart. Without it, context "ab" with text "c" and context
// "a" with text "bc" would share one key.
QString key(const QString& context, const QString& sourceText)
{
    return context + QChar(0x1f) + sourceText;
}

// A single pass from left to right, so a character already used by an escape is not read again:
// backslash, backslash, n gives a backslash and an n, not a line break. A backslash before another
// character is dropped, and one at the very end stays.
QString unescaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            ++i;
            result += text[i] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : text[i];
        } else {
            result += text[i];
        }
    }
    return result;
}

[[noreturn]] void malformed(const QString& path, int line, const QString& why)
{
    throw std::runtime_error(QStringLiteral("%1, linha %2: %3").arg(path).arg(line).arg(why).toStdString());
}

} // namespace

ToolkitLocalizer::ToolkitLocalizer(QObject* parent)
    : QTranslator(parent)
{}

ToolkitLocalizer::~ToolkitLocalizer()
{
    // Takes the translator off the application while the tables it answers from still exist.
    setActive(false);
}

void ToolkitLocalizer::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());

    static const QRegularExpression textSection(QStringLiteral("^\\[(\\d+):(.+)\\]$"));
    QStringList languages;
    // The file is read into locals and stored only at the end, so a malformed line leaves the
    // earlier languages and tables in place.
    std::vector<Table> tables;
    enum class Section { None, Languages, Texts } section = Section::None;
    Table* table = nullptr;
    QString context;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines[number - 1].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1String("[Languages]")) {
            section = Section::Languages;
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const auto match = textSection.match(line);
            if (!match.hasMatch())
                malformed(path, number, QStringLiteral("seção inválida"));
            const size_t language = match.captured(1).toUInt();
            if (tables.size() <= language)
                tables.resize(language + 1);
            // Taken after the resize, which may move the tables and leave an older pointer
            // dangling.
            table = &tables[language];
            context = match.captured(2);
            section = Section::Texts;
            continue;
        }
        // The first equals sign splits the line, so a translation may contain one but Qt's text
        // may not. Position 0 would mean an empty name and is refused as well.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || section == Section::None)
            malformed(path, number, QStringLiteral("linha sem nome=valor"));
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (section == Section::Languages) {
            bool ok = false;
            const int index = name.toInt(&ok);
            if (!ok || index < 0)
                malformed(path, number, QStringLiteral("número de idioma inválido"));
            // Indexes may come in any order or with gaps: a lone "2=English" gives three entries,
            // the first two empty.
            while (languages.size() <= index)
                languages.append(QString());
            languages[index] = value;
        } else {
            table->insert(key(context, name), unescaped(value));
        }
    }
    // A language listed without a text section still gets an empty table, so that it can be
    // selected.
    if (tables.size() < static_cast<size_t>(languages.size()))
        tables.resize(static_cast<size_t>(languages.size()));
    m_languages = languages;
    m_tables = std::move(tables);
    setLanguage(m_language);
}

void ToolkitLocalizer::setLanguage(int index)
{
    const int count = static_cast<int>(m_tables.size());
    // With two tables, 5 becomes 1 and -1 becomes 0.
    m_language = count == 0 ? 0 : qBound(0, index, count - 1);
}

void ToolkitLocalizer::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        QCoreApplication::installTranslator(this);
    else
        QCoreApplication::removeTranslator(this);
}

QString ToolkitLocalizer::translate(const char* context, const char* sourceText, const char*, int) const
{
    // A null string tells Qt that there is no translation here, and it goes on to the next
    // translator. The same comes back for a key the table lacks.
    if (m_tables.empty() || !context || !sourceText)
        return QString();
    return m_tables[static_cast<size_t>(m_language)].value(
        key(QString::fromUtf8(context), QString::fromUtf8(sourceText)));
}

bool ToolkitLocalizer::isEmpty() const
{
    // Only the selected language counts, even when others have texts.
    return m_tables.empty() || m_tables[static_cast<size_t>(m_language)].isEmpty();
}
