// The in-text items at the caret as the key commands meet them: the item query, a hyperlink
// frame anchored there, a document button there.

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_selection_enumerator.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/link_records.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr uint16_t kFrameAnchorKind = 48;
constexpr uint16_t kNoFieldKind = 0xFFFF;
constexpr int32_t kItemIsFrameAnchor = 1;
constexpr int32_t kItemIsOtherField = 2;
// The shift word xvlDocumentButtonClicked carries for the key command.
constexpr int32_t kButtonByKey = 1;

}  // namespace

// Answers 0 for nothing, 1 for an anchor with its frame and 2 for another field. The kind is
// written whenever the answer is not 0, but the frame only with answer 1, so callers must test the
// answer before using it. An anchor character for which no frame is found counts as another field.
int32_t CEditController::QueryItemAtCaret(int32_t& kind, int32_t& frame) {
    CEditCaret& caret = root_.GetCaret();
    CEditParaCursor cursor(root_.GetLayoutState());
    if (cursor.SelectText(static_cast<uint16_t>(caret.GetTextId())) == 0) return 0;
    CTextAccessor* accessor = cursor.GetTextAccessor();
    CTextFieldAccess* fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    const int32_t position = caret.GetCharIndex();
    // A caret behind the last character has no item: in a text of length 5, position 5 answers 0.
    if (fields == nullptr || position < 0 || position >= accessor->GetLength()) return 0;
    const uint16_t found = fields->GetFieldKind(position);
    if (found == kNoFieldKind) return 0;
    kind = found;
    if (found == kFrameAnchorKind) {
        if (const int32_t anchored = cursor.AnchoredFrameAt(position); anchored >= 0) {
            frame = anchored;
            return kItemIsFrameAnchor;
        }
    }
    return kItemIsOtherField;
}

// A negative index is allowed and answers false, as does a frame without a present link record.
bool CEditController::FireFrameHyperlink(int32_t frame) {
    const CDocFrameTable* frames = root_.GetLayoutManager().GetFrameTable();
    const CHyperlinkRecord* link = frames != nullptr && frame >= 0 ? frames->GetHyperlinkRecord(frame) : nullptr;
    return link != nullptr && link->IsPresent() && FireHyperlink(link->Address.CStr(), link->SubAddress.CStr());
}

// The address must stay the first event value and the sub-address the second. True means that the
// event was fired; it says nothing of what a handler did with it. Macro exceptions end here, so
// callers need only look at the result.
bool CEditController::FireHyperlink(const char16_t* address, const char16_t* subAddress) {
    try {
        kelto::CMacroValue values[2];
        values[0].SetString(kelto::CMacroString::ConstructFromWide(address));
        values[1].SetString(kelto::CMacroString::ConstructFromWide(subAddress));
        root_.GetControl().FireEvent(event_id::kHyperLinkClicked, values);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // no memory for the strings: the click is dropped
        return false;
    }
    return true;
}

bool CEditController::ClickHyperlinkAtCaret() {
    int32_t kind = 0;
    int32_t frame = -1;
    // The order matters: the frame is still -1 until the query has answered that it found an
    // anchor.
    return QueryItemAtCaret(kind, frame) == kItemIsFrameAnchor && FireFrameHyperlink(frame);
}

// The frame's own hyperlink is used only when it has no present clickable map. Once there is a
// map, a press that misses its areas fires nothing and answers 0.
int32_t CEditController::RunBoxClickCommand(CVireonControl& /*control*/, int32_t frame, int32_t /*word2*/) {
    const CDocFrameTable* frames = root_.GetLayoutManager().GetFrameTable();
    const CClickableMapRecord* map = frames != nullptr && frame >= 0 ? frames->GetClickableMapRecord(frame) : nullptr;
    if (map == nullptr || !map->IsPresent()) return FireFrameHyperlink(frame) ? 1 : 0;
    // A frame with a clickable map leads to the area under the press, never to its own hyperlink.
    CFrameController* controller = FrameControllerOf(root_);
    // Takes the point where the button went down, so movement of the mouse after that does not
    // change which area is chosen.
    const CEditMouse::CPagePoint at = PagePointAt(root_.GetMouse().GetButtonRecord(1).pressPoint);
    const char16_t* address = nullptr;
    const char16_t* subAddress = nullptr;
    if (controller == nullptr || !at.IsOnLayout() ||
        controller->HitTestFrameLink(at.page, at.point, address, subAddress) != frame) {
        return 0;
    }
    return FireHyperlink(address, subAddress) ? 1 : 0;
}

int32_t CEditController::RunLinkClickCommand(const std::u16string& target, const std::u16string& anchor) {
    return FireHyperlink(target.c_str(), anchor.c_str()) ? 1 : 0;
}

int32_t CEditController::LinkFrameAt(int32_t page, const CALayoutPoint& point) {
    CFrameController* controller = FrameControllerOf(root_);
    const char16_t* address = nullptr;
    const char16_t* subAddress = nullptr;
    // Only the frame index is wanted here, so the strings are dropped. Without a frame controller
    // the answer is the same -1 that callers get for no frame.
    return controller != nullptr ? controller->HitTestFrameLink(page, point, address, subAddress) : -1;
}

bool CEditController::RunObjectAtCaret(bool /*allowVerb*/) { return FireButtonAtCaret(kButtonByKey); }

}  // namespace vlk
