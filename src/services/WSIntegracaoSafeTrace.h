#pragma once

namespace soap {
class Registry;
}

namespace services {

// Registers the meat-traceability reader interface LeitorCarnesWS; a repeated call changes nothing.
void registerWSIntegracaoSafeTrace(soap::Registry& registry);

} // namespace services
