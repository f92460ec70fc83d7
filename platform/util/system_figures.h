#pragma once
// What the system has left for the program: the free memory in bytes and the share of free
// system resources in percent. The resources a document holds on to are file handles, so the
// resource figure is the share of the process's file-handle limit still unused. Where a figure
// cannot be read it is given as plenty (UINT64_MAX bytes, 100 percent), so no check refuses on
// it. Fixed figures can be installed in their place (a test's, or a host's low-memory drill).

#include <cstdint>
#include <optional>

namespace plat {

uint64_t FreeMemoryBytes();
uint32_t FreeResourcePercent();

struct SystemFigures {
    uint64_t freeMemoryBytes = UINT64_MAX;
    uint32_t freeResourcePercent = 100;
};

// Installs fixed figures; nullopt goes back to the measured ones.
void SetFixedSystemFigures(std::optional<SystemFigures> figures);

}  // namespace plat
