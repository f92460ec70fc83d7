#pragma once
// The calculation converter library "REVAVAR.DLL" (platform/modules/calc), loaded on first use
// from the folder that setup records (HKEY_LOCAL_MACHINE "SOFTWARE\VizaRidire\Common\SETUP\Folder",
// string "Vllib32"), or by its name alone when none is recorded, and freed with the library
// object. Each forward calls the export of that name with its arguments unchanged and gives its
// answer; none when the library or the export cannot be had.

#include <cstdint>
#include <optional>

#include "platform/modules/module_table.h"

namespace klib {

// REVAVAR_ListUpNamePair(source, list out).
std::optional<int32_t> CalcListUpNamePair(plat::ModuleWord source, uint8_t** list);
// REVAVAR_FreeListUpNamePair(list).
std::optional<int32_t> CalcFreeListUpNamePair(uint8_t* list);
// REVAVAR_CheckRangeString(source, range text, cells out).
std::optional<int32_t> CalcCheckRangeString(plat::ModuleWord source, const char16_t* range, int32_t* cells);

// Frees the library when it is loaded (the library object's end); the next call loads it again.
void FreeCalcLibrary();

}  // namespace klib
