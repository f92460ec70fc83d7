#pragma once
// The host's definition-file projects ("Projects"): files opened read-only or writable, new
// projects made in memory, and the system project ("SystemCurrent") that holds the program's
// own toolbars and their list, from which a user's missing toolbox file is made. The collection
// holds the projects opened or added and not yet closed (not the system project).

#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CProjectsObject : public kelto::CAutomationObject<CProjectsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CProjectsObject();

    // Open(file, mode): modes 1 and 5 read-only, others writable. A missing file, a path that
    // maps nowhere and bytes that are not a project raise the project errors of those causes.
    void Open(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(name): an empty project of that name, without a file until SaveAs.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSystemCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(position from 1, or project name): a missing one raises the invalid-call error.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Remove(position or name): the project is closed and leaves the collection.
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DebugProjectValid: whether the engine's debugger is there; DebugProject: its project.
    void GetDebugProjectValid(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDebugProject(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The projects still open; closed ones leave the collection.
    const std::vector<plat::ComPtr<kelto::CDispatchPart>>& OpenProjects();
    kelto::CDispatchPart* Find(kelto::CMacroArgs& args);
    void Keep(const plat::ComPtr<kelto::CDispatchPart>& project);

    std::vector<plat::ComPtr<kelto::CDispatchPart>> projects_;
    plat::ComPtr<kelto::CDispatchPart> system_;
};

}  // namespace khost
