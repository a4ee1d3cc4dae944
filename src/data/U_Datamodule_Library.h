#pragma once

#include "data/InstallationSettings.h"
#include "platform/db/sqlitehook.h"

#include <QObject>
#include <QStringList>

namespace db {
class Connection;
}
namespace lang {
class Dispatcher;
class QtTranslations;
} // namespace lang
class ToolkitLocalizer;

// Name every query of the module binds to, compared ignoring letter case.
inline constexpr const char* DataBaseName = "Data_Base";

// The module's shared container: the one database connection, the language dispatcher,
// Qt's own translations for the active language and the localizer of Qt's own texts.
class TDataModule_Library : public QObject
{
    Q_OBJECT

public:
    // Runs DataModuleCreate; Database1 stays closed.
    explicit TDataModule_Library(QObject* parent = nullptr,
                                 const InstallationSettings& settings = InstallationSettings::load());
    ~TDataModule_Library() override;

    lang::Dispatcher* siLangDispatcher_Main;
    db::Connection* Database1;
    ToolkitLocalizer* cxLocalizer;

    // Loads "traducaodevexpress.ini" from the executable's folder into cxLocalizer, when
    // there is one; a file that cannot be read goes to the exception hook.
    void DataModuleCreate();
    // Role, national-language settings and the "DEFAULT COMPANY" of the parameters.
    void Database1AfterConnect();
    // Makes codigo_empresa the session's current company.
    void SetEmpresa(double codigo_empresa);

    // The parameters Database1 logs on with by itself, from the installation settings.
    static QStringList ConfiguredParameters(const InstallationSettings& settings);
    static QString LocalizerFilePath();

private:
    lang::QtTranslations* m_traducoesQt;
    QString m_rolePassword;
    db::SqliteHook m_erpDatabase;
};

// The single instance, created at start-up and freed on release.
extern TDataModule_Library* DataModule_Library;
