#pragma once
// The draft setup object (IDraftSetup) of a pane: the display settings of the pane's draft
// view, read from and written into the draft block of the pane's view settings
// (tile_view_link.h). The pane makes it on the first read of its DraftSetup, keeps it for its
// life and tells it when it goes (Parent answers nothing from then on). Once the control or the
// tile is gone the object answers nothing.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/pane_setup_members.h"
#include "control/automation/document/pane_setup_object.h"

namespace vlk {

class CTileChild;
class CVireonControl;

// The draft block's plain members, one line each: X(property, read, write) (pane_setup_members.h).
#define VLK_DRAFT_SETUP_SWITCHES(X)                                                                          \
    X(DisplayBetweenLine, (s.Draft().lineFlags & kLineBetweenLine) != 0, s.SetBetweenLine(on, kTargetDraft)) \
    X(DisplayLineNumber, (s.Draft().draftFlags & kDraftLineNumber) != 0,                                     \
      s.Draft().SetDraftFlag(kDraftLineNumber, on))                                                          \
    X(DisplayLineAttribute, (s.Draft().markFlags & kMarkVRuler) != 0, s.SetVRuler(on, kTargetDraft))         \
    X(DisplayHRuler, (s.Draft().markFlags & kMarkHRuler) != 0, s.SetHRuler(on, kTargetDraft))                \
    X(DisplayFigureMark, (s.Draft().draftFlags & kDraftFigureMark) != 0,                                     \
      s.Draft().SetDraftFlag(kDraftFigureMark, on))
#define VLK_DRAFT_SETUP_NUMBERS(X)                             \
    X(BetweenLineColor, s.Draft().betweenLineColor,            \
      s.SetBetweenLineColor(ColourValue(value), kTargetDraft)) \
    X(RulerUnit, OneAbove(s.Draft().rulerUnit), s.SetRulerUnit(OneBelow(value), kTargetDraft))

class CDraftSetup final : public CPaneSetupObject<CDraftSetup> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from draft_setup.members

    // `pane` (not owned) answers Parent; `tile` is the pane's tile.
    CDraftSetup(CVireonControl& control, kelto::CDispatchPart* pane, CTileChild* tile)
        : CPaneSetupObject(control, pane, tile) {}

    // Percent; a put of the zoom shown changes nothing; a zoom below 1 % gives 100 %, others
    // are held within 25 % and 800 %.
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

    VLK_DRAFT_SETUP_SWITCHES(VLK_DECLARE_SETUP_PROPERTY)
    VLK_DRAFT_SETUP_NUMBERS(VLK_DECLARE_SETUP_PROPERTY)
};

}  // namespace vlk
