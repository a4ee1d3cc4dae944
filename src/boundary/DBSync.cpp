/*
 * Binds the data module's connection to the host's handle, loads the session parameters through it
 * and sets the language they ask for. The order matters: the parameters are read over the adopted
 * handle, and the language is taken from the connection afterwards.
 */
#include "ModuleApplication.h"
#include "ven118_exports.h"

#include "data/U_Rotinas_Library.h"
#include "data/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "platform/db/connection.h"
#include "platform/lang/dispatcher.h"
#include "platform/ui/exceptionhook.h"

namespace {

// An empty or non-numeric parameter gives 1; " 3 " is trimmed and gives 3.
int languageOf(const db::Connection& connection)
{
    bool isNumber = false;
    const int language = connection.parameter(QStringLiteral("LANGUAGE")).trimmed().toInt(&isNumber);
    return isNumber ? language : 1;
}

} // namespace

// No failure is caught here: what was done before it stays done, and the host sees the error.
void VEN118_CALL DBSync(std::uint32_t, std::uintptr_t hDb, std::uint32_t)
{
    ui::ExceptionHook::replace(F_Erro);

    db::Connection& database = *DataModule_Library->Database1;
    database.close();
    database.adopt(hDb);
    const QString parameters = GetParametrosSessao();
    database.detach();
    // Set while the connection is detached; the adopt that follows takes the same handle again.
    database.setParametersText(parameters);
    database.adopt(hDb);

    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(languageOf(database));
}
