#pragma once
// The character object (interface ICharacter) that the presentation object hands out: Value is
// the character at the caret at the moment of the call. Once the control is gone it answers
// nothing.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CVireonControl;

class CPresentCharacter final
    : public kelto::CAutomationObject<CPresentCharacter, CLiveControlDispatchPart<CPresentCharacter>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from present_character.members

    explicit CPresentCharacter(CVireonControl& control) : control_(control), live_(control) {}
    CPresentCharacter(const CPresentCharacter&) = delete;
    CPresentCharacter& operator=(const CPresentCharacter&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    // Value: the first unit of the plain text from the caret's character to the end of its
    // layout item, as a one-character string; the empty string when the caret has no character
    // index or no text stands there. A put is accepted and changes nothing.
    void GetValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AcceptCall(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
};

}  // namespace vlk
