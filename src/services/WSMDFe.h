#pragma once

namespace soap {
class Registry;
}

namespace services {

// Registers the cargo manifests interface IMDFe and its answer types; a repeated call changes nothing.
void registerWSMDFe(soap::Registry& registry);

} // namespace services
