#pragma once
// The host's definition-file projects ("Projects"): files opened read-only or writable, new
// projects made in memory, and the system project ("SystemCurrent") that holds the program's
// own toolbars and their list, from which a user's missing toolbox file is made.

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

private:
    plat::ComPtr<kelto::CDispatchPart> system_;
};

}  // namespace khost
