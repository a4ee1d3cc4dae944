#pragma once

#include <cstdint>

// The host's plug-in calling convention; a 32-bit Windows build sets __stdcall here.
#if defined(_WIN32) && !defined(_WIN64)
#define VEN118_CALL __stdcall
#else
#define VEN118_CALL
#endif

#define VEN118_EXPORT extern "C" __attribute__((visibility("default")))

// hDb is the host's open connection handle of the database client's default session.
VEN118_EXPORT void VEN118_CALL DBSync(std::uint32_t reserved1, std::uintptr_t hDb, std::uint32_t reserved2);
// modal is read from the low 8 bits of its slot: 0 modeless, anything else modal.
VEN118_EXPORT void VEN118_CALL Ex_F_RConferenciaExpedicaoRastreio(std::uint32_t reserved,
                                                                  std::uint32_t modal);
VEN118_EXPORT void VEN118_CALL LibExit();
