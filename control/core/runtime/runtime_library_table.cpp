#include "control/core/runtime/runtime_library_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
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
    // Counts every change of the handles that drops one: entries found before are not used after.
    std::atomic<uint64_t> generation = 0;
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
    state.generation.fetch_add(1, std::memory_order_acq_rel);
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
    state.generation.fetch_add(1, std::memory_order_acq_rel);
}

namespace {

// The entries this thread found lately, in slots chosen by the address of the name (a forwarder
// names its entry with a literal of its own) and matched by the name itself, kept while neither
// the runtime's handles nor the module table dropped a load since: a converter calls the same
// few entries millions of times.
struct FoundEntry {
    std::array<char, 48> name{};
    size_t length = 0;
    uint16_t library = 0;
    uint64_t handlesGeneration = 0;
    uint64_t tableGeneration = 0;
    const plat::ModuleEntry* entry = nullptr;
};
constexpr size_t kFoundEntrySlots = 64;

FoundEntry& FoundEntrySlot(const char* name) {
    thread_local std::array<FoundEntry, kFoundEntrySlots> slots;
    return slots[(reinterpret_cast<uintptr_t>(name) >> 3) % kFoundEntrySlots];
}

}  // namespace

plat::ModuleWord CallRuntimeEntry(uint16_t library, std::string_view entryName,
                                  std::span<const plat::ModuleWord> arguments) {
    if (library >= kRuntimeLibraryCount) return 0;
    const uint64_t handlesGeneration = detail::TheRuntimeLibraryState().generation.load(std::memory_order_acquire);
    const uint64_t tableGeneration = plat::TheModuleTable().Generation();
    FoundEntry& found = FoundEntrySlot(entryName.data());
    if (found.entry != nullptr && found.library == library && found.handlesGeneration == handlesGeneration &&
        found.tableGeneration == tableGeneration && std::string_view(found.name.data(), found.length) == entryName) {
        return found.entry->Call(arguments).value_or(0);
    }
    const plat::ModuleEntry* entry =
        detail::WithLoadedLibrary(library, [&](RuntimeLibraryHandle handle) -> const plat::ModuleEntry* {
            return handle ? plat::TheModuleTable().GetEntry(handle, entryName) : nullptr;
        });
    // A load made by this call happened after the generations were read: it changes neither.
    if (entry != nullptr && entryName.size() <= found.name.size()) {
        std::copy(entryName.begin(), entryName.end(), found.name.begin());
        found.length = entryName.size();
        found.library = library;
        found.handlesGeneration = handlesGeneration;
        found.tableGeneration = tableGeneration;
        found.entry = entry;
    }
    return entry ? entry->Call(arguments).value_or(0) : 0;
}

}  // namespace vlk
