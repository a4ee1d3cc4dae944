#pragma once

#include <cstdint>

namespace db {

// Opaque, pointer-sized value naming one open connection of the default session;
// 0 names none. Values are never reused within a process.
using Handle = std::uintptr_t;

} // namespace db
