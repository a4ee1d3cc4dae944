#pragma once

namespace soap {
class Registry;
}

namespace services {

// Registers the invoices interface INFe and its answer types; a repeated call changes nothing.
void registerWSNFe(soap::Registry& registry);

} // namespace services
