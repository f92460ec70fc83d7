/*
 * Carries macro reads and writes of one pane's draft view settings. Getters hand a small function
 * to a shared reader, which applies it to the settings; setters convert the macro value first and
 * then pass the edit to view_.Change or a shared writer. Comment lines and page-divide lines take
 * another path, through the pane manager, because they reach past this one pane. The remaining
 * plain properties are generated at the end from the lists in the header.
 */
#include "control/automation/document/draft_setup.h"

#include <optional>

#include "control/automation/document/pane_setup_members.h"
#include "control/view/panes/view_zoom_codes.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_state_ops.h"

namespace vlk {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// The four entries are, in order, read the colour type, read the colour, write the type and write
// the colour. The shared colour functions call them with a target, so one table would serve
// another target as well.
constexpr SetupColour kDraftBackColour{
    [](const CViewSettings& s, int32_t target) { return s.GetTargetBlock(target).backColorType; },
    [](const CViewSettings& s, int32_t target) { return s.GetDraftBackColor(target); },
    &CViewSettings::SetBackColorType, &CViewSettings::SetDraftBackColor};
constexpr SetupColour kDraftCharColour{
    [](const CViewSettings& s, int32_t target) { return s.GetTargetBlock(target).charColorType; },
    [](const CViewSettings& s, int32_t target) { return s.GetCharColor(target); },
    &CViewSettings::SetCharColorType, &CViewSettings::SetCharColor};

}  // namespace

void CDraftSetup::GetZoom(CMacroArgs&, CMacroValue& result) {
    ReadNumber(view_, result, [](const CViewSettings& s) { return s.Draft().zoom; });
}

void CDraftSetup::PutZoom(CMacroArgs& args, CMacroValue&) {
    // The zoom is brought into range before it is compared, so the test sees what would really be
    // stored. A put of 1000 becomes 800, and is dropped when 800 is already shown; a put of 0
    // becomes 100.
    const int32_t zoom = SaneZoom(args.GetPutValue()->ToLong());
    const CViewSettings* settings = view_.Settings();
    if (settings == nullptr || settings->Draft().zoom == zoom) return;
    view_.Change([zoom](CViewSettings& s) { s.SetZoom(zoom, kTargetDraft); });
}

void CDraftSetup::GetZoomSpecial(CMacroArgs&, CMacroValue& result) {
    ReadNumber(view_, result, [](const CViewSettings& s) { return s.Draft().zoomSpecial; });
}

// Unlike PutZoom, there is no test for an unchanged value: the code is stored on each put.
void CDraftSetup::PutZoomSpecial(CMacroArgs& args, CMacroValue&) {
    const ZoomPut put = ReadZoomPut(args);
    view_.Change(
        [&put](CViewSettings& s) {
            s.Draft().zoomSpecial = put.value;
            // A code outside the draft zoom steps yields no zoom, so the code changes while the
            // present percentage stays.
            if (const std::optional<int32_t> zoom = DraftRegistryZoom(put.value)) s.SetZoom(*zoom, kTargetDraft);
        },
        put.held);
}

// The colour pairs differ only in the table they pass; kTargetDraft keeps the edit to the draft
// block.
void CDraftSetup::GetBackColor(CMacroArgs& args, CMacroValue& result) {
    ReadSetupColour(view_, kDraftBackColour, kTargetDraft, args, result);
}
void CDraftSetup::PutBackColor(CMacroArgs& args, CMacroValue&) {
    WriteSetupColour(view_, kDraftBackColour, kTargetDraft, args);
}
void CDraftSetup::GetCharColor(CMacroArgs& args, CMacroValue& result) {
    ReadSetupColour(view_, kDraftCharColour, kTargetDraft, args, result);
}
void CDraftSetup::PutCharColor(CMacroArgs& args, CMacroValue&) {
    WriteSetupColour(view_, kDraftCharColour, kTargetDraft, args);
}

void CDraftSetup::GetDisplayLinePitch(CMacroArgs&, CMacroValue& result) {
    ReadSwitch(view_, result, [](const CViewSettings& s) { return (s.Draft().draftFlags & kDraftLinePitch) != 0; });
}

void CDraftSetup::PutDisplayLinePitch(CMacroArgs& args, CMacroValue&) {
    // The first function makes the edit, the second tells whether the flag already has the wanted
    // state, so that an equal put can be left out.
    WriteSwitch(
        view_, args, [](CViewSettings& s, int32_t on) { s.Draft().SetDraftFlag(kDraftLinePitch, on); },
        [](const CViewSettings& s, bool on) { return ((s.Draft().draftFlags & kDraftLinePitch) != 0) == on; });
}

void CDraftSetup::GetLinePitchUnit(CMacroArgs&, CMacroValue& result) {
    ReadNumber(view_, result, [](const CViewSettings& s) { return OneAbove(s.Draft().linePitchUnit); });
}

void CDraftSetup::PutLinePitchUnit(CMacroArgs& args, CMacroValue&) {
    // Macro units count from 1 and stored ones from 0: a put of 2 (inches) is stored as 1, and the
    // getter adds the one back. The comparison below must use the converted value.
    const int32_t unit = OneBelow(args.GetPutValue()->ToLong());
    const CViewSettings* settings = view_.Settings();
    if (settings == nullptr || settings->Draft().linePitchUnit == unit) return;
    view_.Change([unit](CViewSettings& s) { s.Draft().linePitchUnit = unit; });
}

void CDraftSetup::GetDisplayCommentLine(CMacroArgs&, CMacroValue& result) {
    ReadSwitch(view_, result, [](const CViewSettings& s) { return (s.Draft().markFlags & kMarkCommentLine) != 0; });
}

void CDraftSetup::PutDisplayCommentLine(CMacroArgs& args, CMacroValue&) {
    CPaneManager* manager = GetPaneManager(&control_);
    // The pane's settings are not used for the edit, only tested: without them the object's tile
    // no longer answers, and the put must not reach the other panes.
    if (manager == nullptr || view_.Settings() == nullptr) return;
    SetDraftCommentLine(*manager, args.GetPutValue()->ToBool() ? 1 : 0, 1);
}

void CDraftSetup::GetDisplayPageDivideLine(CMacroArgs&, CMacroValue& result) {
    ReadSwitch(view_, result, [](const CViewSettings& s) { return (s.Draft().draftFlags & kDraftPageDivideLine) != 0; });
}

// Works as the comment-line put does, with the same two tests before the control-wide change.
void CDraftSetup::PutDisplayPageDivideLine(CMacroArgs& args, CMacroValue&) {
    CPaneManager* manager = GetPaneManager(&control_);
    if (manager == nullptr || view_.Settings() == nullptr) return;
    SetDraftPageDivideLine(*manager, args.GetPutValue()->ToBool() ? 1 : 0);
}

// These adapters fix the class name, so that each X line of the header lists becomes a getter and
// setter of CDraftSetup. A new plain property needs a line in the list, not code here.
#define VLK_DEFINE_SWITCH(name, read, write) VLK_DEFINE_SETUP_SWITCH(CDraftSetup, name, read, write)
#define VLK_DEFINE_NUMBER(name, read, write) VLK_DEFINE_SETUP_NUMBER(CDraftSetup, name, read, write)
VLK_DRAFT_SETUP_SWITCHES(VLK_DEFINE_SWITCH)
VLK_DRAFT_SETUP_NUMBERS(VLK_DEFINE_NUMBER)
#undef VLK_DEFINE_SWITCH
#undef VLK_DEFINE_NUMBER

}  // namespace vlk
