#pragma once
// The least free memory (bytes) and the least share of free system resources (percent) the
// library works with: below them a new window is refused and the memory check warns.

#include <cstdint>

#include "platform/util/system_figures.h"

namespace klib {

inline constexpr uint64_t kMinFreeMemory = 0x500000;
inline constexpr uint32_t kMinFreeResourcePercent = 15;

inline bool ResourcesLow() { return plat::FreeResourcePercent() < kMinFreeResourcePercent; }
inline bool MemoryLow() { return plat::FreeMemoryBytes() < kMinFreeMemory; }

}  // namespace klib
