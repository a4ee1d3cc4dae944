#pragma once

#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace lang {

class Dispatcher;

// Translation table of one window: sets its objects' texts and answers its named messages in
// the language it follows.
//
// A text row names an object and one of its Qt properties ("text", "toolTip", "windowTitle",
// "title", ...). The object is found under the root by objectName when the language is
// applied; a row whose name is the root's class name (its metaObject's, so a subclass with
// its own Q_OBJECT does not match) applies to the root itself. Rows whose object is missing
// are skipped. Each row and message holds one text per language, language 1 first.
class Translator : public QObject
{
    Q_OBJECT

public:
    // root: the window whose objects the rows name, also the translator's parent; may be null
    // for a table of messages only.
    Translator(QObject* root, int languageCount);

    int languageCount() const { return m_languageCount; }
    // The language whose texts are shown: 1 until a valid number arrives.
    int language() const { return m_language; }

    void addText(const QString& objectName, const QByteArray& property, const QStringList& texts);
    void addMessage(const QString& key, const QStringList& texts);

    // The message in the current language; throws std::out_of_range for an unknown key.
    QString message(const QString& key) const;

    // Applies the texts of a language within 1..languageCount(); any other number is ignored.
    void setLanguage(int language);
    // Follows the dispatcher from now on, starting with its active language.
    void link(Dispatcher& dispatcher);
    void unlink();

private:
    struct Row
    {
        QString objectName;
        QByteArray property;
        QStringList texts;
    };

    QObject* target(const QString& objectName) const;
    void checkCount(const QStringList& texts) const;

    QObject* m_root;
    int m_languageCount;
    int m_language = 1;
    std::vector<Row> m_rows;
    QHash<QString, QStringList> m_messages;
    QMetaObject::Connection m_connection;
};

} // namespace lang
