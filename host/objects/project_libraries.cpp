#include "host/objects/project_libraries.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>

namespace khost {
namespace {

constexpr plat::ModuleDefinition kCommandLibraries[] = {
    {"Draw", {}}, {"MenuTool", {}}, {"Tool1", {}}, {"Tool2", {}}, {"Tool3", {}},
    {"GETATT", {}}, {"HYO04", {}}, {"Macro", {}}, {"Vez", {}}, {"Static", {}},
};

void EnsureCommandLibrariesRegistered() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        for (const plat::ModuleDefinition& library : kCommandLibraries) {
            static_cast<void>(plat::TheModuleTable().Register(library));
        }
    });
}

// The module name of a library name: ASCII only (module names are file names of that kind).
std::optional<std::string> ModuleName(std::u16string_view name) {
    std::string narrow;
    narrow.reserve(name.size());
    for (const char16_t unit : name) {
        if (unit == 0 || unit > 0x7F) return std::nullopt;
        narrow.push_back(static_cast<char>(unit));
    }
    return narrow;
}

}  // namespace

ProjectLibraries::~ProjectLibraries() {
    for (const plat::ModuleTable::Handle load : loads_) static_cast<void>(plat::TheModuleTable().Free(load));
}

bool ProjectLibraries::Load(std::u16string_view name) {
    EnsureCommandLibrariesRegistered();
    const std::optional<std::string> module = ModuleName(name);
    if (!module) return false;
    const plat::ModuleTable::Handle load = plat::TheModuleTable().Load(*module);
    if (!load) return false;
    loads_.push_back(load);
    return true;
}

bool ProjectLibraries::Unload(std::u16string_view name) {
    const std::optional<std::string> module = ModuleName(name);
    if (!module) return false;
    plat::ModuleTable& table = plat::TheModuleTable();
    const uint32_t number = table.NumberOf(*module);
    const auto held = std::find_if(loads_.begin(), loads_.end(), [&](plat::ModuleTable::Handle load) {
        return number != 0 && table.NumberOf(load) == number;
    });
    if (held == loads_.end()) return false;
    static_cast<void>(table.Free(*held));
    loads_.erase(held);
    return true;
}

bool ProjectLibraries::IsLoaded(std::u16string_view name) const {
    const std::optional<std::string> module = ModuleName(name);
    if (!module) return false;
    const plat::ModuleTable& table = plat::TheModuleTable();
    const uint32_t number = table.NumberOf(*module);
    return number != 0 && std::any_of(loads_.begin(), loads_.end(),
                                      [&](plat::ModuleTable::Handle load) { return table.NumberOf(load) == number; });
}

}  // namespace khost
