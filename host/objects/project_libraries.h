#pragma once
// The macro libraries a project has loaded (LoadLibrary, UnLoadLibrary): modules of the process's
// module table, loaded by name and counted there. The host's own libraries are the command
// libraries of the system project, which the system library loads around its commands ("Draw",
// "MenuTool", "Tool1" to "Tool3", "GETATT", "HYO04", "Macro", "Vez") and the library of
// procedures that the dialogs share, which start-up loads for good ("Static"); this host runs no macro
// code, so they offer no procedures of their own and a procedure of theirs called by name is not
// found. A name the module table does not know is not loaded. The project frees what it still
// holds when it goes.

#include <string_view>
#include <vector>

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
    // Takes back one load; false when the project holds no load of it.
    bool Unload(std::u16string_view name);
    bool IsLoaded(std::u16string_view name) const;

private:
    std::vector<plat::ModuleTable::Handle> loads_;
};

}  // namespace khost
