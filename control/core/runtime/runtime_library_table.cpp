#include "control/core/runtime/runtime_library_table.h"

#include <mutex>

#include "platform/registry/registry.h"
#include "platform/util/path_map.h"
#include "platform/util/process_wide.h"

namespace vlk {

namespace detail {

// The handles are shared by every control of the process and by any thread that draws or
// prints through a library, so they are guarded.
struct RuntimeLibraryState {
    std::mutex mutex;
    std::array<RuntimeLibraryHandle, kRuntimeLibraryCount> handles{};
};

RuntimeLibraryState& TheRuntimeLibraryState() {
    static plat::ProcessWide<RuntimeLibraryState> state;
    return *state;
}

// Runs `use` on the handle of the library of that index under the state's lock, loading the
// library first when its slot is empty. The load name comes from the registry, which is read
// before the lock is taken: a registry that is slow to answer must not hold up the threads that
// only call entries. Two threads that both find the slot empty both read the name, but only the
// first to take the lock afterwards loads.
template <class Use>
auto WithLoadedLibrary(uint16_t index, Use use) {
    RuntimeLibraryState& state = TheRuntimeLibraryState();
    {
        std::lock_guard lock(state.mutex);
        if (state.handles[index]) return use(state.handles[index]);
    }
    const std::optional<std::string> name = RuntimeLibraryLoadName(index);
    std::lock_guard lock(state.mutex);
    if (!state.handles[index] && name) state.handles[index] = plat::TheModuleTable().Load(*name);
    return use(state.handles[index]);
}

}  // namespace detail

std::array<RuntimeLibraryHandle, kRuntimeLibraryCount> RuntimeLibraryHandles() {
    auto& state = detail::TheRuntimeLibraryState();
    std::lock_guard lock(state.mutex);
    return state.handles;
}

void ClearRuntimeLibraryHandles() {
    auto& state = detail::TheRuntimeLibraryState();
    std::lock_guard lock(state.mutex);
    state.handles.fill(nullptr);
}

std::optional<std::string> RuntimeLibraryLoadName(uint16_t index) {
    if (index >= kRuntimeLibraryCount) return std::nullopt;
    const std::string_view fileName = RuntimeLibraryTable[index];
    plat::RegistryValue folderValue;
    const plat::RegStatus read = plat::CurrentRegistry().QueryValue(
        plat::RegistryRoot::LocalMachine, kRuntimeLibraryFolderKey, kRuntimeLibraryFolderValue, folderValue);
    if (read == plat::RegStatus::FileNotFound) return std::string(fileName);
    const std::u16string* folderText = folderValue.AsString();
    if (read != plat::RegStatus::Success || !folderText) return std::nullopt;
    const auto folder = plat::ProcessPathMapper().ToLocalAbsolute(*folderText);
    return folder ? plat::JoinPath(*folder, fileName) : std::nullopt;
}

void LoadRuntimeLibrary(uint16_t index) {
    if (index >= kRuntimeLibraryCount) return;
    detail::WithLoadedLibrary(index, [](RuntimeLibraryHandle) {});
}

void FreeRuntimeLibraries() {
    auto& state = detail::TheRuntimeLibraryState();
    std::lock_guard lock(state.mutex);
    for (RuntimeLibraryHandle& handle : state.handles) {
        // Each handle holds one load of its own, so Free cannot refuse it.
        if (handle) static_cast<void>(plat::TheModuleTable().Free(handle));
        handle = nullptr;
    }
}

plat::ModuleWord CallRuntimeEntry(uint16_t library, std::string_view entryName,
                                  std::span<const plat::ModuleWord> arguments) {
    if (library >= kRuntimeLibraryCount) return 0;
    // Looked up at every call: entries are never cached across a free.
    const plat::ModuleEntry* entry =
        detail::WithLoadedLibrary(library, [&](RuntimeLibraryHandle handle) -> const plat::ModuleEntry* {
            return handle ? plat::TheModuleTable().GetEntry(handle, entryName) : nullptr;
        });
    return entry ? entry->Call(arguments).value_or(0) : 0;
}

}  // namespace vlk
