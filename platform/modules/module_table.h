#pragma once
// The in-process table of loadable modules: what stands in for the libraries that the control
// loads by name and binds entry by entry. Each module is our own code, registered by name with its
// entries; loading finds it in this table and counts the load. Nothing is ever loaded from the
// file system. Module names compare without regard to ASCII case, as library file names do;
// entry names compare exactly.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/util/ascii_case.h"

namespace plat {

// Arguments and results of module entries: each one a machine word holding a number or a
// pointer.
using ModuleWord = std::intptr_t;
using ModuleEntryFunction = ModuleWord (*)(std::span<const ModuleWord> arguments);

struct ModuleEntry {
    std::string_view name;
    uint32_t argumentCount;
    ModuleEntryFunction function;

    // The entry's result; nullopt when the number of arguments is not the entry's.
    [[nodiscard]] std::optional<ModuleWord> Call(std::span<const ModuleWord> arguments) const {
        if (arguments.size() != argumentCount) return std::nullopt;
        return function(arguments);
    }
};

// A module's name (its library file name, e.g. "vlhp.dll") and entries. The entries must
// outlive the registration (static tables).
struct ModuleDefinition {
    std::string_view name;
    std::span<const ModuleEntry> entries;
};

class ModuleTable {
public:
    struct Module;
    using Handle = const Module*;

    // False when a module of that name is registered already.
    [[nodiscard]] bool Register(const ModuleDefinition& module);
    // False when no such module is registered or it is loaded.
    [[nodiscard]] bool Unregister(std::string_view name);
    // Registers the module unless a module of that name is there already (an earlier
    // registration, or a test's stand-in); true when the name can be loaded afterwards.
    [[nodiscard]] bool EnsureRegistered(const ModuleDefinition& module);

    // Counts one load of the module and gives its handle; null when there is no such module.
    // A path names the module by its file name and must be an absolute local path; the folder
    // is not searched, since every module is in-process.
    [[nodiscard]] Handle Load(std::string_view nameOrPath);
    // Takes back one load; false for a handle that is not loaded.
    [[nodiscard]] bool Free(Handle module);
    // The entry of that name in a loaded module; null when the handle is not loaded or the
    // module has no such entry.
    const ModuleEntry* GetEntry(Handle module, std::string_view entryName) const;

    uint32_t LoadCount(std::string_view name) const;

    // Counts every Free and Unregister: an entry found while it read the same still belongs to
    // a loaded module.
    [[nodiscard]] uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }

    // A module's 32-bit number, what a record that crosses a 32-bit field names a module by:
    // given at registration (1, 2, ...; a name registered again gets a new one), 0 for a handle
    // that is not loaded.
    uint32_t NumberOf(Handle module) const;
    // The number of the loaded module of that name; 0 when it is not registered or not loaded.
    uint32_t NumberOf(std::string_view name) const;
    // The loaded module with that number; null when none is registered under it or it is not
    // loaded.
    [[nodiscard]] Handle FindLoadedByNumber(uint32_t number) const;

private:
    // The module of a handle when it is registered and loaded; null otherwise. Lock held.
    Module* FindLoaded(Handle module) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Module>, LessNoCaseAscii<char>> modules_;
    // The registered modules by handle, so that a call finds its module without a walk.
    std::unordered_map<const Module*, Module*> registered_;
    uint32_t lastNumber_ = 0;
    std::atomic<uint64_t> generation_ = 0;
};

struct ModuleTable::Module {
    ModuleDefinition definition;
    uint32_t loadCount = 0;
    uint32_t number = 0;
    // The entries by name (the first of a name), made at registration.
    std::unordered_map<std::string_view, const ModuleEntry*> entryIndex;
};

// The process's module table.
ModuleTable& TheModuleTable();

}  // namespace plat
