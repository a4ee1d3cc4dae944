/*
 * Turns settings text into sections of key and value entries and back. read() checks the file's
 * kind and size and hands the bytes to parse(), which goes line by line and stops at the first
 * error with a SettingsError; text() is the reverse, and write() passes its result to an
 * AtomicFile. needsQuotes() and quoted() on the way out must agree with trimmedBlanks() and
 * unquoted() on the way in: a change to one side alone could make written values read back
 * differently. Sections and entries keep the order in which they were first seen.
 */
#include "platform/io/settingsfile.h"

#include "platform/io/atomicfile.h"
#include "platform/io/settingserror.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace io {

namespace {

// Far beyond any real settings file; a larger one is the wrong file.
constexpr qint64 kMaxBytes = 1 << 20;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only spaces and tabs go, and only at the ends. Text made of blanks alone gives an empty result,
// as begin stops at end.
QByteArray trimmedBlanks(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Key characters are plain ASCII, which lets parse() convert names with fromLatin1 without loss.
// Blanks, brackets and = are left out, so a name cannot be mistaken for the syntax around it.
bool isKeyCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == '.';
}

bool isKey(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isKeyCharacter(c))
            return false;
    }
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of a quoted value, `text` starting at its opening quote; an empty optional
// with `problem` set when it is not one.
std::optional<QByteArray> unquoted(const QByteArray& text, QString& problem)
{
    QByteArray bytes;
    qsizetype i = 1;
    for (;; ++i) {
        if (i >= text.size()) {
            problem = QStringLiteral("the quoted value has no closing quote");
            return std::nullopt;
        }
        const char c = text[i];
        if (c == '"')
            break;
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++i >= text.size()) {
            problem = QStringLiteral("the quoted value ends in a lone backslash");
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            bytes += '\\';
            break;
        case '"':
            bytes += '"';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 't':
            bytes += '\t';
            break;
        // Takes exactly two digits: \x41 gives 4 * 16 + 1 = 65, the letter A. The result is a
        // byte, not a character, so \xc3\xa9 together make one é, and parse() checks the bytes
        // with utf8() only after unquoting.
        case 'x': {
            const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                problem = QStringLiteral("\\x in a quoted value takes two hexadecimal digits");
                return std::nullopt;
            }
            bytes += char(high * 16 + low);
            i += 2;
            break;
        }
        default:
            problem = QStringLiteral(
                          "unknown escape \\%1 in a quoted value (\\\\ \\\" \\n \\r \\t \\xHH are known)")
                          .arg(QLatin1Char(text[i]));
            return std::nullopt;
        }
    }
    // Only blanks may follow, so a comment after a quoted value is an error, while after an
    // unquoted value it is part of the value.
    for (++i; i < text.size(); ++i) {
        if (!isBlank(text[i])) {
            problem = QStringLiteral("text after the closing quote");
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<QString> utf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Tells whether parse() would misread the value bare. A leading quote would start a quoted text,
// blanks at the ends would be trimmed and a line break would split the line; inner quotes and
// backslashes are read literally, so C:\new stays bare.
bool needsQuotes(const QString& value)
{
    // A key with nothing after its = already reads back as an empty value.
    if (value.isEmpty())
        return false;
    if (value.front() == QLatin1Char('"') || value.front() == QLatin1Char(' ')
        || value.front() == QLatin1Char('\t') || value.back() == QLatin1Char(' ')
        || value.back() == QLatin1Char('\t'))
        return true;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

SettingsFile SettingsFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(
            QStringLiteral("settings file %1: %2").arg(path, file.errorString()).toStdString());
    if (!QFileInfo(path).isFile())
        throw SettingsError(QStringLiteral("settings file %1: not a regular file").arg(path).toStdString());
    // One byte past the limit is asked for, so getting 1048577 bytes reveals a file that is too
    // large without loading it whole.
    const QByteArray text = file.read(kMaxBytes + 1);
    if (text.size() > kMaxBytes)
        throw SettingsError(QStringLiteral("settings file %1: larger than %2 bytes, not a settings file")
                                .arg(path)
                                .arg(kMaxBytes)
                                .toStdString());
    SettingsFile settings = parse(text, path);
    // Set here because parse() sees only bytes; a result taken straight from parse() keeps the
    // default, false.
    settings.m_readableByOthers = (file.permissions() & (QFile::ReadGroup | QFile::ReadOther)) != 0;
    return settings;
}

SettingsFile SettingsFile::parse(const QByteArray& text, const QString& path)
{
    SettingsFile settings;
    settings.m_path = path;
    // Points into m_sections, whose elements may move when it grows; here that happens only
    // through section(), whose result replaces this pointer at once.
    Section* current = nullptr;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNumber = int(n + 1);
        QByteArray line = lines[n];
        // Lets files with CRLF line ends read the same as those with LF.
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = trimmedBlanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith('#') || trimmed.startsWith(';'))
            continue;
        if (trimmed.startsWith('[')) {
            // [net] gives net; a lone [ or an empty [] gives an empty name, which isKey() refuses.
            const QByteArray name = trimmed.mid(1, trimmed.size() - 2);
            if (!trimmed.endsWith(']') || !isKey(name))
                settings.failAtLine(lineNumber, QStringLiteral("not a [section] header"));
            // A header that comes again reopens its section, so the duplicate check below covers
            // both parts.
            current = &settings.section(QString::fromLatin1(name));
            continue;
        }
        // The first = splits the line, so url=a=b has the key url and the value a=b. A line
        // without one gets an empty key and fails the same check as a bad name.
        const qsizetype equals = trimmed.indexOf('=');
        const QByteArray key = equals < 0 ? QByteArray() : trimmedBlanks(trimmed.left(equals));
        if (!isKey(key))
            settings.failAtLine(lineNumber,
                                QStringLiteral("neither a [section] header nor a key=value setting"));
        const QString name = QString::fromLatin1(key);
        if (!current)
            settings.failAtLine(lineNumber,
                                QStringLiteral("setting \"%1\" comes before any [section]").arg(name));
        if (const Entry* earlier = settings.find(current->name, name))
            settings.failAtLine(lineNumber,
                                QStringLiteral("setting \"%1\" in [%2] was already given on line %3")
                                    .arg(name, current->name)
                                    .arg(earlier->line));
        QByteArray bytes = trimmedBlanks(trimmed.mid(equals + 1));
        if (bytes.startsWith('"')) {
            QString problem;
            const std::optional<QByteArray> inner = unquoted(bytes, problem);
            if (!inner)
                settings.failAtLine(lineNumber, QStringLiteral("setting \"%1\": %2").arg(name, problem));
            bytes = *inner;
        }
        const std::optional<QString> value = utf8(bytes);
        if (!value)
            settings.failAtLine(lineNumber, QStringLiteral("setting \"%1\" is not UTF-8 text").arg(name));
        current->entries.push_back({name, *value, lineNumber});
    }
    return settings;
}

QString SettingsFile::quoted(const QString& value)
{
    if (!needsQuotes(value))
        return value;
    QString text = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            text += QLatin1String("\\\\");
            break;
        case '"':
            text += QLatin1String("\\\"");
            break;
        case '\n':
            text += QLatin1String("\\n");
            break;
        case '\r':
            text += QLatin1String("\\r");
            break;
        case '\t':
            text += QLatin1String("\\t");
            break;
        default:
            // Both cases fit two hexadecimal digits and one UTF-8 byte, so 0x1f becomes \x1f and
            // unquoted() gives the same character back.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                text += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
            else
                text += c;
        }
    }
    return text + QLatin1Char('"');
}

// Rebuilt from the entries alone: comments and blank lines of a parsed file are not kept.
QByteArray SettingsFile::text() const
{
    QString text;
    for (const Section& section : m_sections) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + section.name + QStringLiteral("]\n");
        for (const Entry& entry : section.entries)
            text += entry.key + QLatin1Char('=') + quoted(entry.value) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

void SettingsFile::write(const QString& path) const
{
    // Explicit permissions override those of an older file, which AtomicFile would otherwise carry
    // over.
    AtomicFile file(path, QFile::ReadOwner | QFile::WriteOwner);
    file.write(text());
    file.commit();
}

QStringList SettingsFile::keys(const QString& section) const
{
    QStringList keys;
    for (const Section& s : m_sections) {
        if (s.name == section) {
            for (const Entry& entry : s.entries)
                keys << entry.key;
        }
    }
    return keys;
}

// A key that is present but empty gives an empty string, and one that is absent gives no value.
std::optional<QString> SettingsFile::value(const QString& section, const QString& key) const
{
    if (const Entry* entry = find(section, key))
        return entry->value;
    return std::nullopt;
}

// Changes an entry in place, keeping its position, or appends it, making the section if needed.
// Names are checked first, because one that parse() refuses would make the written file
// unreadable.
void SettingsFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!isKey(key.toLatin1()) || !isKey(section.toLatin1()))
        throw SettingsError(
            QStringLiteral("\"%1\" in [%2] cannot be a setting's name").arg(key, section).toStdString());
    for (Entry& entry : this->section(section).entries) {
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    }
    this->section(section).entries.push_back({key, value, 0});
}

void SettingsFile::fail(const QString& section, const QString& key, const QString& problem) const
{
    const Entry* entry = find(section, key);
    const QString where = entry ? QStringLiteral(", line %1").arg(entry->line) : QString();
    throw SettingsError(QStringLiteral("settings file %1%2: setting \"%3\" in [%4] %5")
                            .arg(m_path, where, key, section, problem)
                            .toStdString());
}

// The reference holds until a later call adds a section, as growing the vector may move them.
SettingsFile::Section& SettingsFile::section(const QString& name)
{
    for (Section& section : m_sections) {
        if (section.name == name)
            return section;
    }
    m_sections.push_back({name, {}});
    return m_sections.back();
}

// Null means that the section or the key is absent. The pointer is into the section's entries, so
// it must not be kept while entries are added.
const SettingsFile::Entry* SettingsFile::find(const QString& section, const QString& key) const
{
    for (const Section& s : m_sections) {
        if (s.name != section)
            continue;
        for (const Entry& entry : s.entries) {
            if (entry.key == key)
                return &entry;
        }
    }
    return nullptr;
}

void SettingsFile::failAtLine(int line, const QString& problem) const
{
    throw SettingsError(
        QStringLiteral("settings file %1, line %2: %3").arg(m_path).arg(line).arg(problem).toStdString());
}

} // namespace io
