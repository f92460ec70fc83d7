/*
 * Brings the control's status flags and function mode into line with the pane manager's default
 * view settings. The settings are read once into a few conditions. The screen type then picks a
 * branch that clears the flags of the other screens before it puts its own, and a last step
 * handles the three pick flags for whatever screen is showing. The flag changes go through one
 * helper that compares first, so a repeated call with unchanged settings sets and clears nothing.
 */
#include "control/window/tiles/view_state_flags.h"

#include <initializer_list>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/search/summary_interface.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"

namespace vlk {
namespace {

// The status flags kept in step with the default view.
constexpr int32_t kFlagImageView = 7;
constexpr int32_t kFlagDraftView = 15;
constexpr int32_t kFlagImagePickOut = 60;
constexpr int32_t kFlagPrintPickOut = 61;
constexpr int32_t kFlagMultiPage = 62;
constexpr int32_t kFlagPrintView = 136;
constexpr int32_t kFlagContentsPick = 53;
constexpr int32_t kFlagOutlinePick = 54;
constexpr int32_t kFlagSummaryPick = 55;

// The function mode of the print view's pick-out display, and the normal one.
constexpr int32_t kPickOutMode = 16;
constexpr int32_t kNormalMode = 1;

// The line flag under which the pick-out flags show.
constexpr uint32_t kLinePickOutShown = 0x4;

void PutStatusFlag(CVireonControl& control, int32_t flag, bool on) {
    if (control.TestStatusFlag(flag) == on) return;
    if (on) {
        control.SetStatusFlag(flag);
    } else {
        control.ClearStatusFlag(flag);
    }
}

void ClearStatusFlags(CVireonControl& control, std::initializer_list<int32_t> flags) {
    for (const int32_t flag : flags) PutStatusFlag(control, flag, false);
}

// Leaves only mode 16; any other mode, such as a running drag's 15, stays as it is.
void LeavePickOutMode(CVireonControl& control) {
    if (control.GetFunctionMode() == kPickOutMode) static_cast<void>(control.SetFunctionMode(kNormalMode));
}

// Enters the pick-out mode and puts the caret, without its range, at the start of the document.
void EnterPickOutMode(CVireonControl& control, const CPaneManager& manager) {
    // The mode changes before the edit root is looked up, so without one mode 16 is still on and
    // only the caret stays put. With one, the caret goes back to the start on each call, even if
    // mode 16 was already on.
    if (control.GetFunctionMode() != kPickOutMode) static_cast<void>(control.SetFunctionMode(kPickOutMode));
    const auto* packet = dynamic_cast<const CVireViewPacket*>(manager.GetDefaultPacket());
    CEditPublic* editRoot = packet != nullptr ? packet->GetEditRoot() : nullptr;
    if (editRoot == nullptr) return;
    static_cast<void>(editRoot->GetCaret().CancelRange(0, 0));
    static_cast<void>(editRoot->GetCaret().MoveToCharIndex(0, 2, 0));
}

}  // namespace

void UpdateViewStateFlags(CVireonControl& control) {
    const CPaneManager* manager = GetPaneManager(&control);
    const CViewSettings* settings = manager != nullptr ? manager->GetDefaultViewSettings() : nullptr;
    // Flags and mode keep their last values here; nothing is cleared.
    if (settings == nullptr) return;
    const CDraftSettings& draft = settings->Draft();
    const bool pickOut = draft.HasPickOutItems();
    // The summary's abstract display (its status 512) keeps the pick-out display off.
    const bool abstractShown = IsSummaryAbstractOn(&control) != 0;
    const bool pickOutShown = pickOut && !abstractShown;
    const bool multiPage = settings->GetMultiPageNumber(kTargetCurrent) > 1;
    switch (settings->GetScreenType()) {
        case kScreenDraft:
            // The multi-page flag goes off here whatever the page number is.
            ClearStatusFlags(control, {kFlagPrintView, kFlagImageView, kFlagPrintPickOut, kFlagImagePickOut, kFlagMultiPage});
            PutStatusFlag(control, kFlagDraftView, true);
            LeavePickOutMode(control);
            break;
        case kScreenImage:
            ClearStatusFlags(control, {kFlagPrintView, kFlagDraftView, kFlagPrintPickOut});
            PutStatusFlag(control, kFlagImageView, true);
            PutStatusFlag(control, kFlagImagePickOut, pickOutShown);
            PutStatusFlag(control, kFlagMultiPage, multiPage);
            LeavePickOutMode(control);
            break;
        // Any screen type other than draft and image is treated as the print view.
        default:
            ClearStatusFlags(control, {kFlagImageView, kFlagDraftView, kFlagImagePickOut});
            PutStatusFlag(control, kFlagPrintView, true);
            if (pickOutShown) {
                PutStatusFlag(control, kFlagPrintPickOut, true);
                EnterPickOutMode(control, *manager);
            } else {
                PutStatusFlag(control, kFlagPrintPickOut, false);
                LeavePickOutMode(control);
            }
            PutStatusFlag(control, kFlagMultiPage, multiPage);
            break;
    }
    // Tests pickOut, not pickOutShown, so the abstract display turns off only the summary flag.
    // With pickOut2 = 3, pickOut1 = -1 and the abstract on, flag 53 is on while 54 and 55 are off.
    if (pickOut && (settings->Current().lineFlags & kLinePickOutShown) != 0) {
        PutStatusFlag(control, kFlagContentsPick, draft.pickOut2 != -1);
        PutStatusFlag(control, kFlagSummaryPick, (draft.pickOutFlag & kPickOutSummaryBit) != 0 && !abstractShown);
        PutStatusFlag(control, kFlagOutlinePick, draft.pickOut1 != -1);
    } else {
        ClearStatusFlags(control, {kFlagContentsPick, kFlagSummaryPick, kFlagOutlinePick});
    }
}

}  // namespace vlk
