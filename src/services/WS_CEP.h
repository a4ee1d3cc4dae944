#pragma once

namespace soap {
class Registry;
}

namespace services {

// Registers the postal-code interface with CepStruct and CepStructArray; a repeated call changes nothing.
void registerWS_CEP(soap::Registry& registry);

} // namespace services
