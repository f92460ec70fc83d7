#pragma once
// The automation panes collection (IPanes) of a control: made once by the control's engine build
// right after the document object and kept for the control's life (the control holds one
// reference). So far it answers its parent (the control's IVLKelto object), the number of the
// control's panes and the rank up to which they show paragraphs (which it also sets and shifts); the pane
// objects themselves are not made yet. Once the control is gone (a host may keep the
// collection) it answers nothing.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CVireonControl;

class CVireonPanes final
    : public kelto::CAutomationObject<CVireonPanes, CLiveControlDispatchPart<CVireonPanes>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from panes.members

    // Made with new by the control's engine build, which holds the first reference.
    explicit CVireonPanes(CVireonControl& control) : control_(control), live_(control) {}
    CVireonPanes(const CVireonPanes&) = delete;
    CVireonPanes& operator=(const CVireonPanes&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The number of the control's tile children (0 before its window exists).
    int16_t Count() const;

    // Parent: the control's IVLKelto object with one added reference; empty when it has none.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The rank up to which the panes show paragraphs (0: every rank); set, it switches the
    // print-image panes to the draft view.
    void GetRankDisplay(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRankDisplay(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RankShift(Mode): in one undo step, unfolds (Mode true) or folds (false) the body of the
    // caret's heading in the draft view; 1 done, 0 refused.
    void RankShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
};

}  // namespace vlk
