/*
 * Runs a library entry by name as one closed cycle of registering, loading, looking up, calling
 * and freeing. Both public functions go through the same helper and differ only in the library
 * they name. A failed registration or load ends the cycle early with an empty result.
 */
#include "control/frames/figure_library_call.h"

#include <span>

namespace vlk {

namespace {

std::optional<plat::ModuleWord> CallModuleEntry(std::string_view module, std::string_view entryName,
                                                std::initializer_list<plat::ModuleWord> arguments) {
    plat::ModuleTable& table = plat::TheModuleTable();
    if (!plat::EnsureFigureLibrariesRegistered(table)) return std::nullopt;
    const plat::ModuleTable::Handle handle = table.Load(module);
    if (handle == nullptr) return std::nullopt;
    const plat::ModuleEntry* entry = table.GetEntry(handle, entryName);
    const std::optional<plat::ModuleWord> result =
        entry != nullptr ? entry->Call(std::span<const plat::ModuleWord>(arguments.begin(), arguments.size()))
                         : std::nullopt;
    // A missing entry passes through here too, so a successful load is matched by one free whether
    // or not the call took place.
    static_cast<void>(table.Free(handle));  // the load was counted just above
    return result;
}

}  // namespace

std::optional<plat::ModuleWord> CallFigureEntry(std::string_view entry, std::initializer_list<plat::ModuleWord> arguments) {
    return CallModuleEntry(plat::kFigureLibraryName, entry, arguments);
}

std::optional<plat::ModuleWord> CallDrawingFileEntry(std::string_view entry,
                                                     std::initializer_list<plat::ModuleWord> arguments) {
    return CallModuleEntry(plat::kDrawingFileLibraryName, entry, arguments);
}

}  // namespace vlk
