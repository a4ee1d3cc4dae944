#pragma once

namespace soap {
class Registry;
}

namespace services {

// Registers the loads interface ICargas and its answer types; a repeated call changes nothing.
void registerWSCargas(soap::Registry& registry);

} // namespace services
