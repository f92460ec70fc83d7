#pragma once
// The preload library ("DOZERURID.DLL"): an optional module that the library object loads when
// it is made and tells of start-up milestones by notice codes. It is found only in the process's
// module table, never on a search path. The registry can switch it off (the edition's
// PRELD_ON_KELTOLIB key under HKEY_LOCAL_MACHINE, default value "OFF" in any case); a module
// without entry 1 switches it off too. Missing module, entry or key cost nothing but the notices.

#include <cstdint>

namespace klib {

inline constexpr const char* kPreloadModuleName = "DOZERURID.DLL";

// Notice codes: the library object made, the application initialised, the first window.
namespace preload_notice {
inline constexpr uint32_t kLibraryMade = 0x34;
inline constexpr uint32_t kApplicationReady = 0x35;
inline constexpr uint32_t kFirstWindow = 0x36;
}  // namespace preload_notice

// Takes one use of the module (loading it on the first); false when it is switched off or
// cannot be had (a failed load keeps the use, so that the next call tries again).
bool LoadPreloadLibrary();
// Tells the module a notice code (within one use of its own); the module's answer when its entry
// 3 answered more than 0 at loading, else 1; 1 when the module cannot be had.
uint32_t SendPreloadNotice(uint32_t code);
// Gives back one use (freeing the module with the last), or with `force` frees it at once.
void ReleasePreloadLibrary(bool force);

// Forgets everything, the switch included (tests).
void ResetPreloadLibrary();

}  // namespace klib
