#pragma once

namespace soap {
class Registry;
}

namespace services {

// Registers the transport documents interface ICTe and its answer types; a repeated call changes nothing.
void registerWSCTe(soap::Registry& registry);

} // namespace services
