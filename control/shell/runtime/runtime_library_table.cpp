/*
 * Keeps one table of library handles for the process and calls entries through it. A slot is
 * filled on demand, by LoadRuntimeLibrary or by the first call into its library, from a name that
 * RuntimeLibraryLoadName builds out of the registry's folder. Access to the slots goes through one
 * mutex, which is not recursive: code holding it must use the Locked helper rather than
 * LoadRuntimeLibrary.
 */
#include "control/shell/runtime/runtime_library_table.h"

#include <mutex>

#include "platform/registry/registry.h"
#include "platform/util/path_map.h"

namespace vlk {

namespace detail {

// The handles are shared by every control of the process and by any thread that draws or
// prints through a library, so they are guarded.
struct RuntimeLibraryState {
    std::mutex mutex;
    std::array<RuntimeLibraryHandle, kRuntimeLibraryCount> handles{};
};

// Built at first use, which the language guards against threads arriving together.
RuntimeLibraryState& TheRuntimeLibraryState() {
    static RuntimeLibraryState state;
    return state;
}

// Loads into an empty slot; the caller holds the state's lock.
void LoadRuntimeLibraryLocked(RuntimeLibraryState& state, uint16_t index) {
    // A filled slot is not loaded again, so one Free matches one Load. A failed load leaves it
    // null, and the next request tries again.
    if (state.handles[index]) return;
    const auto name = RuntimeLibraryLoadName(index);
    state.handles[index] = name ? plat::TheModuleTable().Load(*name) : nullptr;
}

}  // namespace detail

// Hands out a copy: later loads or frees do not show in it.
std::array<RuntimeLibraryHandle, kRuntimeLibraryCount> RuntimeLibraryHandles() {
    auto& state = detail::TheRuntimeLibraryState();
    std::lock_guard lock(state.mutex);
    return state.handles;
}

void ClearRuntimeLibraryHandles() {
    auto& state = detail::TheRuntimeLibraryState();
    std::lock_guard lock(state.mutex);
    // Forgets the handles without giving them back to the module table, which FreeRuntimeLibraries
    // does.
    state.handles.fill(nullptr);
}

std::optional<std::string> RuntimeLibraryLoadName(uint16_t index) {
    if (index >= kRuntimeLibraryCount) return std::nullopt;
    const std::string_view fileName = RuntimeLibraryTable[index];
    plat::RegistryValue folderValue;
    const plat::RegStatus read = plat::CurrentRegistry().QueryValue(
        plat::RegistryRoot::LocalMachine, kRuntimeLibraryFolderKey, kRuntimeLibraryFolderValue, folderValue);
    // No folder value means the bare file name; an unreadable value, one that is not text or a
    // folder that cannot be mapped gives no name, and so no load.
    if (read == plat::RegStatus::FileNotFound) return std::string(fileName);
    const std::u16string* folderText = folderValue.AsString();
    if (read != plat::RegStatus::Success || !folderText) return std::nullopt;
    const auto folder = plat::ProcessPathMapper().ToLocalAbsolute(*folderText);
    return folder ? plat::JoinPath(*folder, fileName) : std::nullopt;
}

void LoadRuntimeLibrary(uint16_t index) {
    if (index >= kRuntimeLibraryCount) return;
    auto& state = detail::TheRuntimeLibraryState();
    std::lock_guard lock(state.mutex);
    detail::LoadRuntimeLibraryLocked(state, index);
}

void FreeRuntimeLibraries() {
    auto& state = detail::TheRuntimeLibraryState();
    std::lock_guard lock(state.mutex);
    for (RuntimeLibraryHandle& handle : state.handles) {
        if (handle) plat::TheModuleTable().Free(handle);
        // Emptied so that a second call finds nothing to free and a later request loads anew.
        handle = nullptr;
    }
}

plat::ModuleWord CallRuntimeEntry(uint16_t library, std::string_view entryName,
                                  std::span<const plat::ModuleWord> arguments) {
    if (library >= kRuntimeLibraryCount) return 0;
    const plat::ModuleEntry* entry;
    {
        auto& state = detail::TheRuntimeLibraryState();
        std::lock_guard lock(state.mutex);
        detail::LoadRuntimeLibraryLocked(state, library);
        if (!state.handles[library]) return 0;
        // Looked up at every call: entries are never cached across a free.
        entry = plat::TheModuleTable().GetEntry(state.handles[library], entryName);
    }
    // Called after the lock is released, so the entry may itself use this table without deadlock.
    // A 0 can be the entry's own result or mean that library, entry or result was lacking.
    return entry ? entry->Call(arguments).value_or(0) : 0;
}

}  // namespace vlk
