/*
 * Checks that Qt's own texts switch with the dispatcher's language while a translator installed by
 * the host stays in place. The helper asks for one known caption, so its result shows which
 * installed translator answers first. Installed translators are shared by the whole process, so
 * the first test removes the host's at its end.
 */
#include "platform/lang/dispatcher.h"
#include "platform/lang/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The caption Qt gives the Save button of its dialogs, in the language its translators speak.
QString saveButton()
{
    return QCoreApplication::translate("QPlatformTheme", "Save");
}

// Qt's texts follow the module's language; a translator the host installed is neither removed
// nor hidden once the module's language has none.
TEST(QtTranslationsTest, QtsTextsFollowTheLanguageAndTheHostsTranslatorStays)
{
    QTranslator host;
    ASSERT_TRUE(host.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "Qt's translations (Debian package qt6-translations-l10n)";
    ASSERT_TRUE(QCoreApplication::installTranslator(&host));
    // Qt asks the translator installed last first; this shows the host's Portuguese before the
    // module adds its own.
    ASSERT_EQ(saveButton(), QStringLiteral("Salvar"));

    lang::Dispatcher dispatcher({"Portuguese", "Spanish", "English"});
    {
        lang::QtTranslations translations(dispatcher, {"pt_BR", "es", "en"});
        EXPECT_EQ(translations.installedLocale(), QStringLiteral("pt_BR"));
        dispatcher.setActiveLanguage(2);
        EXPECT_EQ(translations.installedLocale(), QStringLiteral("es"));
        EXPECT_EQ(saveButton(), QStringLiteral("Guardar"));
        // 4 is past the three names, so the module's translator goes and the host's Portuguese
        // shows again.
        dispatcher.setActiveLanguage(4);
        EXPECT_TRUE(translations.installedLocale().isEmpty());
        EXPECT_EQ(saveButton(), QStringLiteral("Salvar"));
        dispatcher.setActiveLanguage(2);
        EXPECT_EQ(saveButton(), QStringLiteral("Guardar"));
    }
    EXPECT_EQ(saveButton(), QStringLiteral("Salvar")) << "gone with the object, the host's stays";
    // With the host's translator gone too, the source text comes back and the next test starts
    // without leftovers.
    QCoreApplication::removeTranslator(&host);
    EXPECT_EQ(saveButton(), QStringLiteral("Save"));
}

TEST(QtTranslationsTest, ALocaleWithoutTranslationsInstallsNothing)
{
    lang::Dispatcher dispatcher({"Portuguese", "Latin"});
    lang::QtTranslations translations(dispatcher, {"pt_BR", "la"});
    // The pt_BR texts of language 1 have to go as well, or the button would still read Salvar.
    dispatcher.setActiveLanguage(2);
    EXPECT_TRUE(translations.installedLocale().isEmpty());
    EXPECT_EQ(saveButton(), QStringLiteral("Save"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
