/*
 * Holds the one installed injector without owning it; replace() hands back the previous one, so it
 * can be restored.
 */
#include "platform/db/faultinjector.h"

#include <utility>

namespace db {

namespace {

FaultInjector* g_installed = nullptr;

} // namespace

FaultInjector* FaultInjector::replace(FaultInjector* injector)
{
    return std::exchange(g_installed, injector);
}

FaultInjector* FaultInjector::current()
{
    return g_installed;
}

} // namespace db
