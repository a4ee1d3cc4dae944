/*
 * Stores rows of texts, one text per language, and writes the chosen language's text into the
 * named objects' Qt properties. Row lengths are checked on entry, so later reads can index by
 * language without checking again. Linking to a dispatcher applies its active language at once and
 * then follows its change signal.
 */
#include "platform/lang/translator.h"

#include "platform/lang/dispatcher.h"

#include <QVariant>
#include <QtGlobal>
#include <stdexcept>
#include <string>

namespace lang {

Translator::Translator(QObject* root, int languageCount)
    : QObject(root)
    , m_root(root)
    , m_languageCount(languageCount)
{
    if (languageCount < 1)
        throw std::invalid_argument("A translator needs at least one language");
}

void Translator::checkCount(const QStringList& texts) const
{
    if (texts.size() != m_languageCount)
        throw std::invalid_argument("Translation row with " + std::to_string(texts.size()) + " texts for "
                                    + std::to_string(m_languageCount) + " languages");
}

void Translator::addText(const QString& objectName, const QByteArray& property, const QStringList& texts)
{
    checkCount(texts);
    m_rows.push_back({objectName, property, texts});
}

void Translator::addMessage(const QString& key, const QStringList& texts)
{
    checkCount(texts);
    // A repeated key replaces its earlier texts, whereas repeated rows in addText() are all kept
    // and applied in order.
    m_messages.insert(key, texts);
}

QString Translator::message(const QString& key) const
{
    const auto it = m_messages.constFind(key);
    if (it == m_messages.constEnd())
        throw std::out_of_range("No translated message \"" + key.toStdString() + "\"");
    // Languages count from 1 and the list from 0, so language 2 reads index 1.
    return it->at(m_language - 1);
}

QObject* Translator::target(const QString& objectName) const
{
    if (!m_root)
        return nullptr;
    // Tested before the children, so a child named like the root's class is never reached.
    if (objectName == QLatin1String(m_root->metaObject()->className()))
        return m_root;
    return m_root->findChild<QObject*>(objectName);
}

void Translator::setLanguage(int language)
{
    if (language < 1 || language > m_languageCount)
        return;
    m_language = language;
    for (const Row& row : m_rows) {
        QObject* object = target(row.objectName);
        if (!object)
            continue;
        // A missing property would silently become a dynamic one and show nowhere.
        if (object->metaObject()->indexOfProperty(row.property.constData()) < 0) {
            qWarning("Translator: %s has no property %s", qPrintable(row.objectName),
                     row.property.constData());
            continue;
        }
        object->setProperty(row.property.constData(), row.texts.at(language - 1));
    }
}

void Translator::link(Dispatcher& dispatcher)
{
    // m_connection remembers one connection; without dropping the old one first, the former
    // dispatcher would keep changing the language.
    unlink();
    m_connection = connect(&dispatcher, &Dispatcher::activeLanguageChanged, this, &Translator::setLanguage);
    setLanguage(dispatcher.activeLanguage());
}

void Translator::unlink()
{
    disconnect(m_connection);
}

} // namespace lang
