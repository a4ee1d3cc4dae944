#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace lang {

// Holds the active language number (1-based) and passes each change to the linked translators.
class Dispatcher : public QObject
{
    Q_OBJECT

public:
    // languageNames gives the languages 1, 2, ... in order; the first one is active.
    explicit Dispatcher(QStringList languageNames, QObject* parent = nullptr);

    int activeLanguage() const { return m_activeLanguage; }
    int languageCount() const { return int(m_languageNames.size()); }
    QStringList languageNames() const { return m_languageNames; }
    // Name of the last active language that was within the list.
    QString languageName() const { return m_languageName; }

    // Records any number, even one outside the list, and signals it unless it is the current
    // one; translators ignore numbers they have no texts for.
    void setActiveLanguage(int language);

signals:
    void activeLanguageChanged(int language);

private:
    QStringList m_languageNames;
    QString m_languageName;
    int m_activeLanguage = 1;
};

} // namespace lang
