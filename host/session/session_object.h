#pragma once
// The host's script object "KeltoSession". RECORD makes a record for a new session (twelve
// bytes: the agreed value, the session module's number, a new cookie) that a script hands to a
// control's EstablishSession. The rest reads the session opened last: HANDLE (0 without one),
// FLAG (n) its flag n (-1 without a session), QUERYANSWER what operation 14 answers,
// ACTIVATION, FOCUS and SIZETYPE the control's last reports (-1 before any), and STATUS (code)
// the control's status callback's answer to an i32 code (-1 when the callback does not answer).

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CSessionObject : public kelto::CAutomationObject<CSessionObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetRecord(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHandle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Flag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetQueryAnswer(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutQueryAnswer(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetActivation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSizeType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Status(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

// Makes "KeltoSession" one of the script's global objects.
void RegisterSessionObject();

}  // namespace khost
