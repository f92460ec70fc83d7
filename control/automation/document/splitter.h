#pragma once
// The automation face of the control's split mode (ISplitter): IPane's Split starts the mode
// (control/window/tiles/split_operation.h) and hands this object out; the mode keeps it for as
// long as it runs. It steers the mode's line: its direction, the link chains the new pane joins
// and the split itself at a place given in percent. Once the mode has ended (a host may keep
// the object) or the control is gone it answers nothing and changes nothing.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CSplitOperation;
class CVireonControl;

class CSplitter final : public kelto::CAutomationObject<CSplitter, CLiveControlDispatchPart<CSplitter>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from splitter.members

    explicit CSplitter(CVireonControl& control) : control_(control), live_(control) {}
    CSplitter(const CSplitter&) = delete;
    CSplitter& operator=(const CSplitter&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The control's running split mode when it is the one this object answers for; else null.
    CSplitOperation* Operation();

    // 0 a vertical line (the bar moves sideways), 1 a horizontal one; a put of the other
    // direction starts the line again on the same pane.
    void GetDirection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDirection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The link chains the new pane joins: 1 the first, 2 the second, 3 both, 0 none.
    void GetLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Determine(Position): splits the pane the line stands on at Position percent of its
    // width (vertical line) or height; nothing once the line is gone.
    void Determine(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
};

}  // namespace vlk
