#pragma once
// The host's macro engine ("MacroEngine"): `CreateObject` makes the host's automation objects
// by ProgID for the system library, and the system library's own classes through the class
// registry, among them the engine's function libraries (function_libraries.h). ProgIDs it
// cannot make raise the runtime's not-implemented error. `LastError` is the engine's last error
// (engine_error_object.h); `DebuggerActivation` the debugger's activation setting, a long kept
// as put. `CreateErrorObject`
// makes an error that the caller raises. `GetBreakKeySave` keeps whether the break key may stop a
// running macro; the library's document objects turn it off around their calls.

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
    // (flag): the setting before the call; the setting becomes flag.
    void GetBreakKeySave(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLastError(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDebuggerActivation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDebuggerActivation(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    bool breakKeySave_ = true;
};

}  // namespace khost
