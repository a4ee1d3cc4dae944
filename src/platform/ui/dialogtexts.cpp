/*
 * Supplies the captions and button labels of the standard dialogs. Buttons and icons are mapped to
 * a DialogText key, the key to its row's name, and the name is looked up in one translator that is
 * filled from kRows on first use. language(), setLanguage() and follow() act on that same
 * translator, so the language is one setting shared by all these texts.
 */
#include "platform/ui/dialogtexts.h"

#include "platform/lang/translator.h"

#include <QStringList>
#include <array>

namespace ui {
namespace {

struct Row
{
    DialogText key;
    // The lookup name, kept apart from the texts: Yes is found as "Yes" although its English label
    // is "&Yes".
    const char* name;
    // One text per language, in the order they are passed to addMessage().
    std::array<const char*, DialogTexts::languageCount> texts;
};

// Portuguese keeps the English texts: the standard dialogs were never translated to it.
constexpr Row kRows[] = {
    {DialogText::Warning, "Warning", {"Warning", "Advertencia", "Warning"}},
    {DialogText::Error, "Error", {"Error", "Error", "Error"}},
    {DialogText::Information, "Information", {"Information", "Información", "Information"}},
    {DialogText::Confirm, "Confirm", {"Confirm", "Confirmar", "Confirm"}},
    {DialogText::Yes, "Yes", {"&Yes", "&Sí", "&Yes"}},
    {DialogText::No, "No", {"&No", "&No", "&No"}},
    {DialogText::Ok, "OK", {"OK", "OK", "OK"}},
    {DialogText::Cancel, "Cancel", {"Cancel", "Cancelar", "Cancel"}},
    {DialogText::Abort, "Abort", {"&Abort", "&Abortar", "&Abort"}},
    {DialogText::Retry, "Retry", {"&Retry", "&Reintente", "&Retry"}},
    {DialogText::Ignore, "Ignore", {"&Ignore", "&Pasar por alto", "&Ignore"}},
    {DialogText::All, "All", {"&All", "&Todo", "&All"}},
    {DialogText::NoToAll, "No To All", {"N&o to All", "N&o a todo", "N&o to All"}},
    {DialogText::YesToAll, "Yes To All", {"Yes to &All", "Sí &a todo", "Yes to &All"}},
    {DialogText::Help, "Help", {"&Help", "&Ayudar", "&Help"}},
};

// The key's number is used directly as the row index, so kRows must list its rows in the order of
// DialogText; a row out of place would give another key's text.
const char* nameOf(DialogText key)
{
    return kRows[static_cast<int>(key)].name;
}

lang::Translator& table()
{
    static lang::Translator translator(nullptr, DialogTexts::languageCount);
    // The static's initializer fills the table once, on the first call and before any lookup;
    // later calls skip it.
    static const bool filled = [] {
        for (const Row& row : kRows) {
            QStringList texts;
            // The texts hold non-ASCII letters, as in "Información", so they are decoded as UTF-8;
            // the names are plain ASCII.
            for (const char* text : row.texts)
                texts << QString::fromUtf8(text);
            translator.addMessage(QString::fromLatin1(row.name), texts);
        }
        return true;
    }();
    Q_UNUSED(filled);
    return translator;
}

} // namespace

QString DialogTexts::text(DialogText key)
{
    return table().message(QString::fromLatin1(nameOf(key)));
}

QString DialogTexts::buttonText(Button button)
{
    switch (button) {
    case Button::Yes:
        return text(DialogText::Yes);
    case Button::No:
        return text(DialogText::No);
    case Button::Ok:
        return text(DialogText::Ok);
    case Button::Cancel:
        return text(DialogText::Cancel);
    case Button::Abort:
        return text(DialogText::Abort);
    case Button::Retry:
        return text(DialogText::Retry);
    case Button::Ignore:
        return text(DialogText::Ignore);
    case Button::All:
        return text(DialogText::All);
    case Button::NoToAll:
        return text(DialogText::NoToAll);
    case Button::YesToAll:
        return text(DialogText::YesToAll);
    case Button::Help:
        return text(DialogText::Help);
    // No button has no label, so the result is an empty string.
    case Button::None:
        break;
    }
    return QString();
}

QString DialogTexts::title(Icon icon)
{
    switch (icon) {
    case Icon::Warning:
        return text(DialogText::Warning);
    case Icon::Error:
        return text(DialogText::Error);
    case Icon::Information:
        return text(DialogText::Information);
    case Icon::Confirmation:
        return text(DialogText::Confirm);
    case Icon::None:
        break;
    }
    return QString();
}

int DialogTexts::language()
{
    return table().language();
}
void DialogTexts::setLanguage(int language)
{
    table().setLanguage(language);
}
void DialogTexts::follow(lang::Dispatcher& dispatcher)
{
    table().link(dispatcher);
}

} // namespace ui
