#pragma once
// The macro libraries a project has loaded (LoadLibrary, UnLoadLibrary): modules of the process's
// module table, loaded by name and counted there. The host's own libraries are the command
// libraries of the system project, which the system library loads around its commands ("Draw",
// "MenuTool", "Tool1" to "Tool3", "GETATT", "HYO04", "Macro", "Vez") and the library of
// procedures that the dialogs share, which start-up loads for good ("Static"); this host runs no macro
// code of theirs, so they offer no procedures of their own and a procedure of theirs called by
// name is not found. A name the module table does not know is not loaded. A library loaded from a
// script (an add-on component's start-up macro) offers one procedure, named as the library, that
// runs the script (script_library.h). The project frees what it still holds when it goes.

#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"
#include "platform/modules/module_table.h"

namespace khost {

class ProjectLibraries {
public:
    ProjectLibraries() = default;
    ~ProjectLibraries();
    ProjectLibraries(const ProjectLibraries&) = delete;
    ProjectLibraries& operator=(const ProjectLibraries&) = delete;

    // One more load of the library; false when there is no library of that name.
    bool Load(std::u16string_view name);
    // One more load of a library of that script; at most kMostScriptLibraries are held at once,
    // beyond that the out-of-memory error.
    void LoadScript(std::u16string name, std::u16string script);
    // Takes back one load (the latest load from a script first); false when the project holds no
    // load of it.
    bool Unload(std::u16string_view name);
    bool IsLoaded(std::u16string_view name) const;

    static constexpr size_t kMostScriptLibraries = 256;

private:
    std::vector<plat::ModuleTable::Handle> loads_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> scripts_;
};

}  // namespace khost
