#pragma once
// The memo object (IVLKelto.Memo, IMemo): one display setting of the control's panes, the
// character information, read from the first pane and set in every pane. Made by the control's
// IVLKelto object on the first read and kept for its life; once the control is gone it answers
// nothing.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CVireonControl;

class CMemoObject final : public kelto::CAutomationObject<CMemoObject, CLiveControlDispatchPart<CMemoObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from memo_object.members

    CMemoObject(CVireonControl& control, kelto::CDispatchPart* parent) : control_(control), live_(control), parent_(parent) {}
    CMemoObject(const CMemoObject&) = delete;
    CMemoObject& operator=(const CMemoObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The IVLKelto object going away: Parent answers nothing from then on.
    void DetachParent() { parent_ = nullptr; }

    // The runtime's application object; empty while the host has set none.
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The IVLKelto object that made this object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the first pane shows the character information; empty without a pane.
    void GetDisplayCharInformation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Sets it in every pane, each pane redrawn or laid out again as its view asks; a pane whose
    // settings cannot be applied keeps its value and the others still follow. Nothing without
    // panes.
    void PutDisplayCharInformation(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
    kelto::CDispatchPart* parent_;
};

}  // namespace vlk
