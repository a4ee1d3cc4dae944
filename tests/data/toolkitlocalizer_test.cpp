/*
 * Runs ToolkitLocalizer on small INI texts and checks what Qt's own translate() then returns,
 * first with the class alone and then through TDataModule_Library, whose constructor loads a file
 * from a fixed path. The stand-alone tests write to a temporary folder, while the data module
 * tests share that one path and so remove the file after each test. RecordingHook collects load
 * errors raised during construction, so they can be counted and read.
 */
#include "data/ToolkitLocalizer.h"
#include "data/U_Datamodule_Library.h"
#include "platform/db/connection.h"
#include "platform/ui/exceptionhook.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A section name joins a language number and a Qt context, so Cancel under [1:QPlatformTheme]
// belongs to language 1. Apply exists for language 1 alone. The backslash and n in the &Copy entry
// are two characters in the file and must come back from translate() as a line break.
const char* const kThreeLanguages = "; Qt's own texts\n"
                                    "[Languages]\n"
                                    "0=Português\n"
                                    "1=Español\n"
                                    "2=English\n"
                                    "[0:QPlatformTheme]\n"
                                    "Cancel=Cancelar\n"
                                    "[1:QPlatformTheme]\n"
                                    "Cancel=Cancelar (es)\n"
                                    "Apply=Aplicar\n"
                                    "[1:QLineEdit]\n"
                                    "&Copy=&Copiar\\nya\n"
                                    "[2:QPlatformTheme]\n"
                                    "Cancel=Cancel\n";

void write(const QString& path, const QByteArray& content)
{
    // The file closes when this function returns, so the content is written out before a test
    // loads it. A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Records what reaches the exception hook instead of showing it.
class RecordingHook : public ui::ExceptionHook
{
public:
    // Keeps the hook that was in place for the destructor to put back, so hooks must be destroyed
    // in the reverse order of their creation.
    RecordingHook() { m_previous = replace(this); }
    ~RecordingHook() override { replace(m_previous); }
    void handle(QObject*, const std::exception& error) override
    {
        messages.append(QString::fromUtf8(error.what()));
    }

    QStringList messages;

private:
    ExceptionHook* m_previous = nullptr;
};

class ToolkitLocalizerTest : public testing::Test
{
protected:
    QTemporaryDir m_dir;
    // Built from m_dir, which must stay declared above it because members are initialized in that
    // order.
    QString m_path = m_dir.filePath(QStringLiteral("traducao.ini"));
};

TEST_F(ToolkitLocalizerTest, TranslatesQtTextsInTheChosenLanguage)
{
    write(m_path, kThreeLanguages);
    ToolkitLocalizer localizer;
    localizer.loadFromFile(m_path);
    EXPECT_EQ(localizer.languages().size(), 3);
    localizer.setLanguage(1);
    localizer.setActive(true);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar (es)"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar\nya"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Undo"), QStringLiteral("Undo"));
    localizer.setActive(false);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST_F(ToolkitLocalizerTest, SingleLanguageIsUsedWhenTheSecondIsMissing)
{
    write(m_path, "[Languages]\n0=Português\n[0:QPlatformTheme]\nCancel=Cancelar\n");
    ToolkitLocalizer localizer;
    localizer.loadFromFile(m_path);
    // With only language 0 in the file, asking for 1 falls back to 0.
    localizer.setLanguage(1);
    EXPECT_EQ(localizer.language(), 0);
    EXPECT_EQ(localizer.translate("QPlatformTheme", "Cancel", nullptr, -1), QStringLiteral("Cancelar"));
}

TEST_F(ToolkitLocalizerTest, MalformedOrUnreadableFilesAreRefused)
{
    // In turn: a line without an equals sign, an entry before any section, a language number that
    // is not a number, and a section without its language number.
    for (const char* content : {"[Languages]\nnot a pair\n", "Cancel=Cancelar\n",
                                "[Languages]\nx=Português\n", "[QPlatformTheme]\nCancel=Cancelar\n"}) {
        write(m_path, content);
        ToolkitLocalizer localizer;
        EXPECT_THROW(localizer.loadFromFile(m_path), std::runtime_error) << content;
    }
    ToolkitLocalizer localizer;
    EXPECT_THROW(localizer.loadFromFile(m_dir.filePath(QStringLiteral("missing.ini"))), std::runtime_error);
}

// DataModuleCreate reads the file beside the executable, here the test's own folder.
class DataModuleCreateTest : public testing::Test
{
protected:
    void TearDown() override { QFile::remove(TDataModule_Library::LocalizerFilePath()); }
};

TEST_F(DataModuleCreateTest, ActivatesTheSecondLanguageOfTheFile)
{
    write(TDataModule_Library::LocalizerFilePath(), kThreeLanguages);
    TDataModule_Library module(nullptr, InstallationSettings());
    EXPECT_TRUE(module.cxLocalizer->isActive());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Apply"), QStringLiteral("Aplicar"));
}

TEST_F(DataModuleCreateTest, NoFileLeavesTheLocalizerInactive)
{
    // A file left by an interrupted run would be loaded here, so it goes first. Its absence is no
    // error for the module, although loadFromFile() throws on a missing file.
    QFile::remove(TDataModule_Library::LocalizerFilePath());
    RecordingHook hook;
    TDataModule_Library module(nullptr, InstallationSettings());
    EXPECT_FALSE(module.cxLocalizer->isActive());
    EXPECT_TRUE(hook.messages.isEmpty());
}

TEST_F(DataModuleCreateTest, BrokenFileGoesToTheHookAndStartUpGoesOn)
{
    write(TDataModule_Library::LocalizerFilePath(), "[Languages]\nbroken\n");
    RecordingHook hook;
    TDataModule_Library module(nullptr, InstallationSettings());
    EXPECT_FALSE(module.cxLocalizer->isActive());
    ASSERT_EQ(hook.messages.size(), 1);
    EXPECT_TRUE(hook.messages.first().contains(QLatin1String("linha 2")));
    EXPECT_EQ(module.Database1->name(), QStringLiteral("Data_Base"));
}

} // namespace
