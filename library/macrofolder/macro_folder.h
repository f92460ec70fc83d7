#pragma once
// The macro folder: one object whose member table holds the 702 names of the macro-level command
// set, which the host's macro function libraries implement. A call by one of them is meant for
// those libraries; the folder's own member for each name returns at once and leaves the result
// empty. The forwarding to the libraries is not built yet, so nothing hands the folder out
// (GETKELTOMACROFOLDER raises the runtime's not-implemented error).

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoMacroFolder : public kelto::CAutomationObject<CKeltoMacroFolder> {
    PLAT_DECLARE_DYNAMIC(CKeltoMacroFolder)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from macro_folder.members

    // APPLICATION and PARENT: the host's application object.
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

// The folder's own member of each command name: takes the call and leaves the result as it is.
void IgnoreMacroFolderCall(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
