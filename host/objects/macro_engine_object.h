#pragma once
// The host's macro engine ("MacroEngine"): `CreateObject` makes the host's automation objects
// by ProgID for the system library, and the system library's own classes through the class
// registry. ProgIDs it cannot make raise the runtime's not-implemented error. `CreateErrorObject`
// makes an error that the caller raises.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CMacroEngineObject : public kelto::CAutomationObject<CMacroEngineObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // (ProgID): a new object with the caller's reference.
    void CreateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (): a new error object (engine_error_object.h).
    void CreateErrorObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost
