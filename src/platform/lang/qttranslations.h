#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

namespace lang {

class Dispatcher;

// Qt's own texts (its print, file and message dialogs) in the language a dispatcher has active.
// One translator of its own is installed on the application while the active language has Qt
// translations, and removed when the language changes or this object goes; translators that
// others installed stay as they are.
class QtTranslations : public QObject
{
    Q_OBJECT

public:
    // locales names the locale of each of the dispatcher's languages ("pt_BR", "es", "en"),
    // language 1 first; Qt's translations are looked for in its own translations folder.
    QtTranslations(Dispatcher& dispatcher, QStringList locales, QObject* parent = nullptr);
    ~QtTranslations() override;

    // The locale whose translations are installed; empty when none are.
    const QString& installedLocale() const { return m_installed; }

private:
    void apply(int language);
    void remove();

    QStringList m_locales;
    std::unique_ptr<QTranslator> m_translator;
    QString m_installed;
};

} // namespace lang
