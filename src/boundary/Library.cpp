/*
 * Builds the module's shared windows and data module when the library is loaded and takes them
 * down in two stages. LibExit frees the shared objects while the library stays loaded; the unload
 * destructor then frees Application, whose main window takes along whatever it still owns.
 */
#include "Library.h"

#include "ModuleApplication.h"
#include "ven118_exports.h"

#include "data/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "framework/languagesource.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/session.h"
#include "services/ServiceRegistration.h"

#include <QWidget>

namespace {

// Clears the reference before freeing what it held, so nothing reaches a half-destroyed object.
template <class T>
void release(T*& reference)
{
    // Deleting null does nothing, so a second LibExit is harmless here.
    delete std::exchange(reference, nullptr);
}

// Runs inside dlopen, before the host can call an exported entry.
__attribute__((constructor)) void onLoad()
{
    LibInit();
}

__attribute__((destructor)) void onUnload()
{
    delete std::exchange(Application, nullptr);
}

} // namespace

void LibInit()
{
    // Comes first because its main window is the owner passed to the objects below.
    Application = new ModuleApplication;
    QWidget* owner = Application->mainWindow();
    F_PesquisaGlobal = new TF_PesquisaGlobal(owner);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2(owner);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(owner);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report(owner);
    F_Erro = new TF_Erro(owner);
    DataModule_Library = new TDataModule_Library(owner);
    // Needs the data module created just before, which supplies the dispatcher.
    framework::LanguageSource::setDispatcher(DataModule_Library->siLangDispatcher_Main);
    db::Session::defaultSession().setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    services::registerAll();
}

void VEN118_CALL LibExit()
{
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    release(F_Erro);
    // Goes last, after the windows. Application stays until the library is unloaded.
    release(DataModule_Library);
}
