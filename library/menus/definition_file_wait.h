#pragma once
// The pause between attempts to open a definition file or the merge table that another program
// holds: one second by default; tests put a recorder in its place.

#include <cstdint>

namespace klib {

using DefinitionFileWait = void (*)(uint32_t milliseconds);

inline constexpr uint32_t kBusyRetryWaitMs = 1000;
// Three waits between four attempts.
inline constexpr int kBusyRetryWaits = 3;

void WaitBeforeRetry(uint32_t milliseconds);

// Replaces the wait (null restores the sleeping one) and gives the previous one.
DefinitionFileWait SetDefinitionFileWait(DefinitionFileWait wait);

}  // namespace klib
