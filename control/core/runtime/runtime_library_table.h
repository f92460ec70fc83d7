#pragma once
// The control's run-time libraries: a fixed table of 13 library names, the process-wide
// handles of those loaded, the loader and the freeing. Libraries are loaded on the first call
// of one of their entries (runtime_library_entries.h) and freed when the last control goes.
//
// Libraries are resolved only in the process's module table (platform/modules): by the path
// under the folder that setup recorded in the registry, or by the bare name when no folder
// is recorded. No folder is ever searched.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/modules/module_table.h"

namespace vlk {

inline constexpr size_t kRuntimeLibraryCount = 13;

// Indexed by the 16-bit library index that every entry names.
inline constexpr std::array<std::string_view, kRuntimeLibraryCount> RuntimeLibraryTable = {
    "veduru32.dll", "reruv.dll",   "darazu.dll",  "zudazo.dll",  "revavar.dll", "qiclpcnv.dll", "version.dll",
    "vlhp.dll",     "zirev32.dll", "vlntb32.dll", "vltsmry.dll", "vlgif.dll",   "keltolib.dll",
};

// Where setup records the libraries' folder: HKEY_LOCAL_MACHINE, this key, this string value.
inline constexpr std::u16string_view kRuntimeLibraryFolderKey = u"SOFTWARE\\VizaRidire\\Common\\SETUP\\Folder";
inline constexpr std::u16string_view kRuntimeLibraryFolderValue = u"Vllib32";

using RuntimeLibraryHandle = plat::ModuleTable::Handle;

// A snapshot of the handles; null where a library is not loaded.
std::array<RuntimeLibraryHandle, kRuntimeLibraryCount> RuntimeLibraryHandles();

// Nulls every handle without freeing; run once at module start-up.
void ClearRuntimeLibraryHandles();

// The name the library of that index is loaded by: the recorded folder (a local path, or a
// Windows-style path through the process's path mapper) joined with the file name, or the
// bare file name when no folder is recorded. nullopt for an index outside the table and for a
// recorded folder that is not a string or not an absolute path.
std::optional<std::string> RuntimeLibraryLoadName(uint16_t index);

// Loads the library of that index into its slot (null when it cannot be loaded); a library
// already loaded stays as it is and is never loaded twice. The registry is read without holding
// the handles' lock. Indices outside the table are ignored.
void LoadRuntimeLibrary(uint16_t index);

// Frees every loaded library, in index order, and nulls its handle.
void FreeRuntimeLibraries();

// Calls the named entry of the library, loading the library first when it is not loaded.
// 0 without calling anything when the library cannot be loaded, lacks the entry, or the entry
// takes another number of arguments.
plat::ModuleWord CallRuntimeEntry(uint16_t library, std::string_view entryName,
                                  std::span<const plat::ModuleWord> arguments);

}  // namespace vlk
