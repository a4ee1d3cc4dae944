/*
 * Loads a shared library and fills the public function pointers from its exported names, so that
 * callers use them like methods. An object that was constructed has all three entries set, until
 * unload clears them.
 */
#include "plugin.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace {

template <class Function>
void resolve(void* library, const char* name, Function& entry)
{
    // The pointer's declared type decides the cast; dlsym cannot check that the exported function
    // really has that signature.
    entry = reinterpret_cast<Function>(dlsym(library, name));
    if (!entry)
        throw std::runtime_error(std::string("the plug-in does not export ") + name);
}

} // namespace

Plugin::Plugin(const QString& path)
{
    m_library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
    // A constructor that throws gets no destructor call, so the library is closed here.
    try {
        resolve(m_library, "DBSync", DBSync);
        resolve(m_library, "Ex_F_RConferenciaExpedicaoRastreio", Ex_F_RConferenciaExpedicaoRastreio);
        resolve(m_library, "LibExit", LibExit);
    } catch (...) {
        unload();
        throw;
    }
}

Plugin::~Plugin()
{
    unload();
}

// May be called again, as the destructor does after an explicit unload: the null handle then skips
// dlclose.
void Plugin::unload()
{
    if (m_library)
        dlclose(m_library);
    m_library = nullptr;
    DBSync = nullptr;
    Ex_F_RConferenciaExpedicaoRastreio = nullptr;
    LibExit = nullptr;
}
