#pragma once
// The start-up services of the grayout library and the macro library: connecting the host's
// command-status object, checking that the user's macro file can be listed, the paths of the
// definition files and whether the host runs as the stationary manager.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Codes of the macro-file check.
inline constexpr int32_t kMacroFileListFailedAtStartup = 0x103213B;
inline constexpr int32_t kMacroLibraryFailed = 0x103213C;
inline constexpr int32_t kMacroFileListFailed = 0x1032401;

// Clears the grayout switch and has KeltoStatus initialise its grayout library. False when the
// host has no such object or member, or raised an error on the way (reported, then let go).
bool InitKeltoStatus();
// INITKELTOSTATUS() -> bool.
void InitKeltoStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The path of a definition file of a kind ("MACRO", "ToolBox", "Menu" ...) under the edition's
// "\General\File" settings.
std::u16string GetRegFileName(const char16_t* kind);
// GETMACROFILENAME() -> string.
void GetMacroFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Lists the macro file through the macro library ("VL.Macros.1"): 0 when it could; when the
// listing fails because the file cannot be read, kMacroFileListFailedAtStartup before the host
// completed its start-up and kMacroFileListFailed after; kMacroLibraryFailed for every other
// failure. Never raises.
[[nodiscard]] int32_t CheckMacroFileList(const std::u16string& path);
// KELTO_CHECKMACROFILEVERSION() -> long: the check of GETMACROFILENAME's file.
void CheckMacroFileVersion(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// ISSTATIONARY() -> bool: the host application's IsStationaryManager, asked once for the life
// of the library.
void IsStationaryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
