#pragma once
// The line object (interface ILine) that the presentation object hands out: what kind of line
// the caret stands on at the moment of each call. Once the control is gone it answers nothing.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CVireonControl;

class CPresentLine final : public kelto::CAutomationObject<CPresentLine, CLiveControlDispatchPart<CPresentLine>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from present_line.members

    explicit CPresentLine(CVireonControl& control) : control_(control), live_(control) {}
    CPresentLine(const CPresentLine&) = delete;
    CPresentLine& operator=(const CPresentLine&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    // IsCommentLine: the caret's line is a comment line (hidden from the page view as a comment);
    // IsPageStyleBorder: it is the line that stands for a change of page style; IsKeisenLine: it
    // is a row of a ruled-line table. False when the caret's line cannot be reached.
    void CallIsCommentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallIsPageStyleBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallIsKeisenLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
};

}  // namespace vlk
