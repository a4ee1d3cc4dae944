#pragma once

namespace soap {
class Registry;
}

namespace services {

// Registers the vehicle-monitoring service's SOAP, HTTP GET and HTTP POST
// interfaces and its Retorno2/Retorno answer; a repeated call changes nothing.
void registerWSIntegracaoRavex(soap::Registry& registry);

} // namespace services
