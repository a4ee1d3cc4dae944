#pragma once

#include "platform/soap/registry.h"

namespace services {

// Registers the interfaces and types of every integration service module. Called once by
// the library's start-up; a repeated call changes nothing.
void registerAll(soap::Registry& registry = soap::Registry::global());

} // namespace services
