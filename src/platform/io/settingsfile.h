#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace io {

// Settings kept as "[section]" headers and "key=value" lines, read and written by this one
// class so that every value round-trips exactly. A value is taken as written, up to the
// end of its line with the surrounding blanks dropped; one that starts with a double quote
// is a quoted text where \" \\ \n \r \t and \xHH stand for their characters. write()
// quotes exactly the values that need it. Lines starting with '#' or ';' are comments.
class SettingsFile
{
public:
    // Throws io::SettingsError naming the file, the line and the setting.
    static SettingsFile read(const QString& path);
    static SettingsFile parse(const QByteArray& text, const QString& path);
    // Written whole or not at all (io::AtomicFile) and readable by its owner only, since
    // settings may hold passwords.
    void write(const QString& path) const;
    QByteArray text() const;

    const QString& path() const { return m_path; }
    // Whether users other than the owner may read the file read().
    bool readableByOthers() const { return m_readableByOthers; }

    QStringList keys(const QString& section) const;
    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    // An error naming the file and the setting, for the checks callers make on values.
    [[noreturn]] void fail(const QString& section, const QString& key, const QString& problem) const;

    static QString quoted(const QString& value);

private:
    struct Entry
    {
        QString key;
        QString value;
        int line = 0;
    };
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
    };

    Section& section(const QString& name);
    const Entry* find(const QString& section, const QString& key) const;
    [[noreturn]] void failAtLine(int line, const QString& problem) const;

    QString m_path;
    bool m_readableByOthers = false;
    std::vector<Section> m_sections;
};

} // namespace io
