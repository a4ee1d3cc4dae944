/*
 * Keeps the active language as a 1-based number with a name beside it, and signals
 * activeLanguageChanged when the number changes.
 */
#include "platform/lang/dispatcher.h"

#include <stdexcept>
#include <utility>

namespace lang {

Dispatcher::Dispatcher(QStringList languageNames, QObject* parent)
    : QObject(parent)
    , m_languageNames(std::move(languageNames))
{
    if (m_languageNames.isEmpty())
        throw std::invalid_argument("A language dispatcher needs at least one language");
    m_languageName = m_languageNames.first();
}

void Dispatcher::setActiveLanguage(int language)
{
    if (language == m_activeLanguage)
        return;
    m_activeLanguage = language;
    emit activeLanguageChanged(language);
    // With three names, 3 picks index 2, while 0 or 4 leaves the name as it was.
    if (language >= 1 && language <= languageCount())
        m_languageName = m_languageNames.at(language - 1);
}

} // namespace lang
