/*
 * Keeps modules by name and hands out their addresses as handles, with a load count for each.
 * Register adds a module at count 0, Load raises the count, Free lowers it, and a module at 0
 * stays in the table until Unregister removes it. Handles from callers go through FindLoaded,
 * which accepts only a registered address whose count is above 0 and expects mutex_ to be held
 * already. EnsureRegistered takes no lock itself, because the methods it calls do.
 */
#include "platform/modules/module_table.h"

#include "platform/util/process_wide.h"

namespace plat {

namespace detail {

// The module name that a load request names: a bare name as it is, the last component of an
// absolute local path; nullopt for anything else (relative paths, Windows-style paths).
[[nodiscard]] std::optional<std::string_view> ModuleNameOfRequest(std::string_view request) {
    // The explicit length 2 makes the NUL part of the searched set; without it the literal would
    // end at the backslash.
    if (request.empty() || request.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
        return std::nullopt;
    }
    const size_t slash = request.rfind('/');
    if (slash == std::string_view::npos) return request;
    // "/usr/lib/A.DLL" gives "A.DLL"; "lib/A.DLL" and "/usr/lib/" are refused.
    if (request.front() != '/' || slash + 1 == request.size()) return std::nullopt;
    return request.substr(slash + 1);
}

}  // namespace detail

bool ModuleTable::Register(const ModuleDefinition& module) {
    if (module.name.empty()) return false;
    std::lock_guard lock(mutex_);
    // The new slot holds a null pointer until it is filled below, which the lock hides from other
    // threads.
    auto [it, inserted] = modules_.try_emplace(std::string(module.name));
    if (!inserted) return false;
    // Numbers are not reused until the counter wraps; 0 stays "none".
    if (++lastNumber_ == 0) ++lastNumber_;
    it->second = std::make_unique<Module>(Module{module, 0, lastNumber_, {}});
    // Of two entries with the same name the first wins. The index points at the caller's own
    // entries, so they must outlive the module.
    for (const ModuleEntry& entry : module.entries) it->second->entryIndex.try_emplace(entry.name, &entry);
    registered_.emplace(it->second.get(), it->second.get());
    return true;
}

bool ModuleTable::EnsureRegistered(const ModuleDefinition& module) {
    // Register also fails for an empty name, so a load decides whether the module is really there;
    // the matching Free puts the count back.
    if (Register(module)) return true;
    const Handle loaded = Load(module.name);
    if (loaded == nullptr) return false;
    static_cast<void>(Free(loaded));
    return true;
}

bool ModuleTable::Unregister(std::string_view name) {
    std::lock_guard lock(mutex_);
    const auto it = modules_.find(name);
    if (it == modules_.end() || it->second->loadCount > 0) return false;
    // Goes first, since erasing from modules_ destroys the Module whose address is the key here.
    registered_.erase(it->second.get());
    modules_.erase(it);
    // Rises with each successful Unregister and Free, the calls after which a remembered handle or
    // entry may no longer hold; Register and Load leave it alone.
    generation_.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

ModuleTable::Handle ModuleTable::Load(std::string_view nameOrPath) {
    const auto name = detail::ModuleNameOfRequest(nameOrPath);
    if (!name) return nullptr;
    std::lock_guard lock(mutex_);
    const auto it = modules_.find(*name);
    if (it == modules_.end()) return nullptr;
    // Every load of a module gives the same handle, and each one needs its own Free.
    ++it->second->loadCount;
    return it->second.get();
}

ModuleTable::Module* ModuleTable::FindLoaded(Handle module) const {
    // Looked up by address only: a handle from outside is never dereferenced unchecked.
    const auto found = registered_.find(module);
    if (found == registered_.end()) return nullptr;
    return found->second->loadCount > 0 ? found->second : nullptr;
}

bool ModuleTable::Free(Handle module) {
    std::lock_guard lock(mutex_);
    Module* loaded = FindLoaded(module);
    if (!loaded) return false;
    --loaded->loadCount;
    generation_.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

const ModuleEntry* ModuleTable::GetEntry(Handle module, std::string_view entryName) const {
    std::lock_guard lock(mutex_);
    const Module* loaded = FindLoaded(module);
    if (!loaded) return nullptr;
    const auto found = loaded->entryIndex.find(entryName);
    return found != loaded->entryIndex.end() ? found->second : nullptr;
}

uint32_t ModuleTable::LoadCount(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto it = modules_.find(name);
    return it == modules_.end() ? 0 : it->second->loadCount;
}

uint32_t ModuleTable::NumberOf(Handle module) const {
    std::lock_guard lock(mutex_);
    const Module* loaded = FindLoaded(module);
    return loaded ? loaded->number : 0;
}

uint32_t ModuleTable::NumberOf(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto it = modules_.find(name);
    // An unknown name and a module that is not loaded both give 0, the number no module gets.
    return it != modules_.end() && it->second->loadCount > 0 ? it->second->number : 0;
}

ModuleTable::Handle ModuleTable::FindLoadedByNumber(uint32_t number) const {
    if (number == 0) return nullptr;
    std::lock_guard lock(mutex_);
    for (const auto& [name, registered] : modules_) {
        // The first module with the number settles the answer, even when it is not loaded and the
        // result is null.
        if (registered->number == number) return registered->loadCount > 0 ? registered.get() : nullptr;
    }
    return nullptr;
}

ModuleTable& TheModuleTable() {
    static plat::ProcessWide<ModuleTable> table;
    return *table;
}

}  // namespace plat
