#pragma once

#include <QString>

#include <cstdint>

// The plug-in library as the ERP loads it: by path, its entries found by name.
class Plugin
{
public:
    // Loads the library; throws std::runtime_error with the loader's text on failure.
    explicit Plugin(const QString& path);
    ~Plugin();

    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    void (*DBSync)(std::uint32_t, std::uintptr_t, std::uint32_t) = nullptr;
    void (*Ex_F_RConferenciaExpedicaoRastreio)(std::uint32_t, std::uint32_t) = nullptr;
    void (*LibExit)() = nullptr;

    // Unloads the library; the entries are unusable afterwards.
    void unload();

private:
    void* m_library = nullptr;
};
