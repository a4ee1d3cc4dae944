/*
 * Hands one registry to the registration function of each service module in turn. A new module
 * needs its own call in registerAll to be registered along with the others.
 */
#include "services/ServiceRegistration.h"

#include "services/WSCTe.h"
#include "services/WSCargas.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WSIntegracaoSafeTrace.h"
#include "services/WSMDFe.h"
#include "services/WSNFe.h"
#include "services/WS_CEP.h"

namespace services {

void registerAll(soap::Registry& registry)
{
    registerWSCargas(registry);
    registerWSCTe(registry);
    registerWSNFe(registry);
    registerWSMDFe(registry);
    registerWSIntegracaoRavex(registry);
    registerWSIntegracaoSafeTrace(registry);
    registerWS_CEP(registry);
}

} // namespace services
