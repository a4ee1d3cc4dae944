/*
 * Follows a Dispatcher and keeps at most one Qt translator of its own installed for the active
 * language. Each change drops the old translator first, so a language outside the list or without
 * a qtbase file leaves none.
 */
#include "platform/lang/qttranslations.h"

#include "platform/lang/dispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

namespace lang {

QtTranslations::QtTranslations(Dispatcher& dispatcher, QStringList locales, QObject* parent)
    : QObject(parent)
    , m_locales(std::move(locales))
{
    connect(&dispatcher, &Dispatcher::activeLanguageChanged, this, &QtTranslations::apply);
    // The signal reports only later changes, so the current language is applied here.
    apply(dispatcher.activeLanguage());
}

QtTranslations::~QtTranslations()
{
    remove();
}

void QtTranslations::apply(int language)
{
    remove();
    if (language < 1 || language > m_locales.size())
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString locale = m_locales.at(language - 1);
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    if (!QCoreApplication::installTranslator(translator.get()))
        return;
    // Kept only once installed, so m_translator and m_installed are set together; the application
    // does not own it.
    m_translator = std::move(translator);
    m_installed = locale;
}

void QtTranslations::remove()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
    m_installed.clear();
}

} // namespace lang
