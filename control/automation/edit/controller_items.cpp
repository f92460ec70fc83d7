// The in-text items at the caret as the key commands meet them: the item query, a hyperlink
// frame anchored there, a document button there.

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/automation/edit/edit_controller.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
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

int32_t CEditController::QueryItemAtCaret(int32_t& kind, int32_t& frame) {
    CEditCaret& caret = root_.GetCaret();
    CEditParaCursor cursor(root_.GetLayoutState());
    if (cursor.SelectText(static_cast<uint16_t>(caret.GetTextId())) == 0) return 0;
    CTextAccessor* accessor = cursor.GetTextAccessor();
    CTextFieldAccess* fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    const int32_t position = caret.GetCharIndex();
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

bool CEditController::FireFrameHyperlink(int32_t frame) {
    const CDocFrameTable* frames = root_.GetLayoutManager().GetFrameTable();
    const CHyperlinkRecord* link = frames != nullptr && frame >= 0 ? frames->GetHyperlinkRecord(frame) : nullptr;
    if (link == nullptr || !link->IsPresent()) return false;
    try {
        kelto::CMacroValue values[2];
        values[0].SetString(kelto::CMacroString::ConstructFromWide(link->Address.CStr()));
        values[1].SetString(kelto::CMacroString::ConstructFromWide(link->SubAddress.CStr()));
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
    return QueryItemAtCaret(kind, frame) == kItemIsFrameAnchor && FireFrameHyperlink(frame);
}

int32_t CEditController::RunBoxClickCommand(CVireonControl& /*control*/, int32_t frame, int32_t /*word2*/) {
    return FireFrameHyperlink(frame) ? 1 : 0;
}

bool CEditController::RunObjectAtCaret(bool /*allowVerb*/) { return FireButtonAtCaret(kButtonByKey); }

}  // namespace vlk
