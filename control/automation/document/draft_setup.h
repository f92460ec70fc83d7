#pragma once
// The draft setup object (IDraftSetup) of a pane: the display settings of the pane's draft
// view, read from and written into the draft block of the pane's view settings
// (tile_view_link.h). The pane makes it on the first read of its DraftSetup, keeps it for its
// life and tells it when it goes (Parent answers nothing from then on). Once the control or the
// tile is gone the object answers nothing.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/tile_view_link.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CTileChild;
class CVireonControl;

// The draft block's plain members, one line each: X(property, read, write), with `s` the
// settings, `value` the put's long (or `on`, 1 or 0, for a switch).
#define VLK_DRAFT_SETUP_SWITCHES(X)                                                               \
    X(DisplayBetweenLine, (s.Draft().lineFlags & kLineBetweenLine) != 0, s.SetBetweenLine(on, kTargetDraft)) \
    X(DisplayLineNumber, (s.Draft().draftFlags & kDraftLineNumber) != 0,                           \
      s.Draft().SetDraftFlag(kDraftLineNumber, on))                                                \
    X(DisplayLineAttribute, (s.Draft().markFlags & kMarkVRuler) != 0, s.SetVRuler(on, kTargetDraft)) \
    X(DisplayHRuler, (s.Draft().markFlags & kMarkHRuler) != 0, s.SetHRuler(on, kTargetDraft))      \
    X(DisplayFigureMark, (s.Draft().draftFlags & kDraftFigureMark) != 0,                           \
      s.Draft().SetDraftFlag(kDraftFigureMark, on))
#define VLK_DRAFT_SETUP_NUMBERS(X)                                                                \
    X(BetweenLineColor, s.Draft().betweenLineColor,                                               \
      s.SetBetweenLineColor(static_cast<uint32_t>(value), kTargetDraft))                          \
    X(RulerUnit, OneBased(s.Draft().rulerUnit), s.SetRulerUnit(ZeroBased(value), kTargetDraft))

class CDraftSetup final : public kelto::CAutomationObject<CDraftSetup, CLiveControlDispatchPart<CDraftSetup>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from draft_setup.members

    // `pane` (not owned) answers Parent; `tile` is the pane's tile.
    CDraftSetup(CVireonControl& control, kelto::CDispatchPart* pane, CTileChild* tile)
        : control_(control), live_(control), pane_(pane), view_(tile) {}
    CDraftSetup(const CDraftSetup&) = delete;
    CDraftSetup& operator=(const CDraftSetup&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The pane going away: Parent answers nothing from then on.
    void DetachParent() { pane_ = nullptr; }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Percent; a put of the zoom shown changes nothing; a zoom below 1 % gives 100 %, above
    // 800 % gives 800 %.
    void GetZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The zoom code; put: the code is kept, and a code of the draft zoom steps (100 to 109)
    // sets its zoom too.
    void GetZoomSpecial(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutZoomSpecial(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The background (system colour: the window colour) and text colour (the window text
    // colour), by the rules of pane_setup_members.h.
    void GetBackColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBackColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether line pitches are shown, and the pitch unit (1 mm, 2 inches, 3 points); a put of
    // the value shown changes nothing.
    void GetDisplayLinePitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayLinePitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLinePitchUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLinePitchUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Comment lines and page-divide lines: put sets them in the default settings and every
    // pane of the control (comment lines lay the document out again when they change).
    void GetDisplayCommentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayCommentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisplayPageDivideLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayPageDivideLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);

#define VLK_DECLARE_DRAFT_SETUP_MEMBER(name, read, write)                \
    void Get##name(kelto::CMacroArgs& args, kelto::CMacroValue& result); \
    void Put##name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    VLK_DRAFT_SETUP_SWITCHES(VLK_DECLARE_DRAFT_SETUP_MEMBER)
    VLK_DRAFT_SETUP_NUMBERS(VLK_DECLARE_DRAFT_SETUP_MEMBER)
#undef VLK_DECLARE_DRAFT_SETUP_MEMBER

private:
    CVireonControl& control_;
    CLiveControlRef live_;
    kelto::CDispatchPart* pane_;
    CTileViewLink view_;
};

}  // namespace vlk
