/*
 * Tracks which libraries one project has loaded, in two separate lists: handles from the
 * process-wide module table and libraries made from scripts. Loading the same name again adds
 * another entry, and each unload takes back just one, so the calls have to balance. Lookups try
 * the script libraries before the modules, and the destructor gives back whatever remains.
 */
#include "host/objects/project_libraries.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>

#include "common/runtime/macro_error.h"
#include "host/objects/macro_name_rule.h"
#include "host/objects/script_library.h"

namespace khost {
namespace {

constexpr plat::ModuleDefinition kCommandLibraries[] = {
    {"Draw", {}}, {"MenuTool", {}}, {"Tool1", {}}, {"Tool2", {}}, {"Tool3", {}},
    {"GETATT", {}}, {"HYO04", {}}, {"Macro", {}}, {"Vez", {}}, {"Static", {}},
};

// The module table is shared by the process, so registration happens once for all projects. Only
// Load needs it: before a first load loads_ is empty, and Unload and IsLoaded find no module
// anyway.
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
        // Refused rather than narrowed, since a cast would keep just the low byte: U+0144 would
        // turn into 0x44, the letter D, and could match another library.
        if (unit == 0 || unit > 0x7F) return std::nullopt;
        narrow.push_back(static_cast<char>(unit));
    }
    return narrow;
}

// The script library's name.
const std::u16string& ScriptName(const plat::ComPtr<kelto::CDispatchPart>& library) {
    // The cast holds because scripts_ is filled solely by LoadScriptLibrary.
    return static_cast<CScriptLibraryPart&>(*library).name;
}

}  // namespace

ProjectLibraries::~ProjectLibraries() {
    for (const plat::ModuleTable::Handle load : loads_) static_cast<void>(plat::TheModuleTable().Free(load));
    for (const auto& library : scripts_) UnloadScriptLibrary(*library);
}

void ProjectLibraries::LoadScript(std::u16string name, std::u16string script) {
    // Tested before loading, so a refusal leaves nothing to undo. The 256th library is accepted
    // and the 257th raises.
    if (scripts_.size() >= kMostScriptLibraries) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    scripts_.push_back(LoadScriptLibrary(std::move(name), std::move(script)));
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
    // Searches from the back, so of several libraries with one name the newest goes first.
    const auto script = std::find_if(scripts_.rbegin(), scripts_.rend(),
                                     [&](const auto& library) { return SameMacroName(ScriptName(library), name); });
    if (script != scripts_.rend()) {
        UnloadScriptLibrary(**script);
        // A reverse iterator's base() points one past its element, hence the step: for the last of
        // three, script.base() is the end and std::next(script).base() is index 2. The unload
        // comes first because erasing drops this list's reference.
        scripts_.erase(std::next(script).base());
        return true;
    }
    const std::optional<std::string> module = ModuleName(name);
    if (!module) return false;
    plat::ModuleTable& table = plat::TheModuleTable();
    // Handles are matched by module number, not by text. Zero stands for no module and must not
    // match, or a handle without a number would count as held.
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
    if (std::any_of(scripts_.begin(), scripts_.end(),
                    [&](const auto& library) { return SameMacroName(ScriptName(library), name); })) {
        return true;
    }
    const std::optional<std::string> module = ModuleName(name);
    if (!module) return false;
    const plat::ModuleTable& table = plat::TheModuleTable();
    const uint32_t number = table.NumberOf(*module);
    // Asks about this project's own handles; a module that only another part of the process has
    // loaded gives false.
    return number != 0 && std::any_of(loads_.begin(), loads_.end(),
                                      [&](plat::ModuleTable::Handle load) { return table.NumberOf(load) == number; });
}

}  // namespace khost
