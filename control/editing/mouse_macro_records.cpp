// The macro records of a click: the caret's entry into the footnote text and its return, and the
// place the caret jumped to (caret_jump_values.h). The control's macro record reaches the host
// only while it records.
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_jump_values.h"
#include "control/editing/decoration_slots.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_mouse.h"

namespace vlk {

namespace {

constexpr int32_t kMacroTextSwitch = 1328;
constexpr int32_t kMacroCaretJump = 1340;
constexpr int32_t kMacroHeaderFooterSwitch = 1672;
constexpr int32_t kBackFromHeaderFooter = 5;
constexpr int32_t kIntoFootnotes = 1;
constexpr int32_t kBackToBody = 2;
// Function modes whose clicks are recorded by their own objects.
constexpr int32_t kFrameCreationMode = 3;
constexpr int32_t kFrameSelectionMode = 6;
constexpr int32_t kRectangleMode = 13;
constexpr int32_t kRuledLineMode = 2;

}  // namespace

int32_t CEditMouse::RecordTextSwitch(const CTextPos& before, const CTextPos& after) {
    if (before.TextId == after.TextId) return 0;
    CVireonControl& control = caret_.GetControl();
    const int32_t mode = control.GetFunctionMode();
    if (mode == kFrameCreationMode || mode == kFrameSelectionMode) return 0;
    if (after.TextId == kFootnoteTextId) {
        control.FireMacroRecord(kMacroTextSwitch, {kIntoFootnotes});
        return 1;
    }
    if (after.TextId == CTextPos::kBodyText && before.TextId == kFootnoteTextId) {
        control.FireMacroRecord(kMacroTextSwitch, {kBackToBody});
        return 1;
    }
    // A header or footer text records its slot going in, slot 5 going back to the body; a frame
    // box's text and any other text record nothing.
    CEditLayoutState& state = root_.GetLayoutState();
    const bool intoBody = after.TextId == CTextPos::kBodyText;
    const CALayoutKey key = (intoBody ? before : after).GetLayoutKey(state);
    if (key.Kind == layout_kind::kLayoutBoxFrame) return kRecordSuppressed;
    const int32_t slot = HeaderFooterAreaOf(key);
    if (slot < 0) return kRecordSuppressed;
    control.FireMacroRecord(kMacroHeaderFooterSwitch, {intoBody ? kBackFromHeaderFooter : slot});
    return 1;
}

void CEditMouse::RecordCaretJump() {
    CVireonControl& control = caret_.GetControl();
    const int32_t mode = control.GetFunctionMode();
    if (mode == kFrameCreationMode || mode == kFrameSelectionMode || mode == kRectangleMode) return;
    // A ruled-line step that is still tracking records its own place when it ends.
    if (mode == kRuledLineMode && root_.ControllerSite().IsRuledTrackRunning()) return;
    const CTextPos& at = caret_.GetPosition();
    const CALayoutKey key = at.TextId == CTextPos::kBodyText ? CALayoutKey{} : at.GetLayoutKey(root_.GetLayoutState());
    const std::vector<int32_t> values = CaretJumpValues(at.TextId, key, at.Page, caret_.GetRowOnPage(), at.Item);
    static_cast<void>(control.FireMacroRecordValues(kMacroCaretJump, values));
}

void CEditMouse::RecordClick(const CTextPos& before) {
    if (RecordTextSwitch(before, caret_.GetPosition()) != kRecordSuppressed) RecordCaretJump();
}

}  // namespace vlk
