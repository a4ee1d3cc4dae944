#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <vector>

// Translates Qt's own texts (dialog buttons, context menus, calendar) from a file of ours,
// "traducaodevexpress.ini", once activated.
//
// The file is UTF-8 text:
//   [Languages]              one line per language: <index>=<name>, counted from 0
//   0=Português
//   1=Español
//   [1:QPlatformTheme]       texts of language 1 in one Qt translation context
//   Cancel=Cancelar          <Qt's text>=<translation>; \n and \\ escape a line break
//                            and a backslash in the translation
// Lines starting with ';' or '#' and empty lines are skipped.
class ToolkitLocalizer : public QTranslator
{
    Q_OBJECT

public:
    explicit ToolkitLocalizer(QObject* parent = nullptr);
    ~ToolkitLocalizer() override;

    // Replaces the table with the file's; throws std::runtime_error naming the file and
    // the line when it cannot be read or a line is malformed.
    void loadFromFile(const QString& path);

    QStringList languages() const { return m_languages; }
    // 0-based; a number beyond the file's languages selects the last one.
    void setLanguage(int index);
    int language() const { return m_language; }

    // Installs the translator on the application (or removes it).
    void setActive(bool active);
    bool isActive() const { return m_active; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override;

private:
    using Table = QHash<QString, QString>;

    QStringList m_languages;
    std::vector<Table> m_tables;
    int m_language = 0;
    bool m_active = false;
};
