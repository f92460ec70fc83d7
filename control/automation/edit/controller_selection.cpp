// The operations over the whole selection: its copy to the clipboard, the cut and the deletion
// of the selected text.

#include <vector>

#include "control/automation/edit/edit_controller.h"
#include "control/clipboard/selection_copy.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr int32_t kOperationCopy = 0;
constexpr int32_t kOperationCut = 1;
constexpr int32_t kOperationDelete = 2;
// The document state bits a copy keeps as they were (bit 31 the modified bit).
constexpr uint32_t kCopyKeptStateBits = 0xC0000000u;
// KeyAssign 1 keeps a closed range after the operation.
constexpr int32_t kKeyAssignKeepsRange = 1;

// The text stretches of the selection: the caret's open range, then the listed ranges in list
// order; rectangle ranges have no stretch of text.
std::vector<CTextSpan> SelectedSpans(const CEditCaret& caret, const CEditRange& ranges) {
    std::vector<CTextSpan> spans;
    const auto add = [&spans](const CRangeUnit& range) {
        if (!range.IsOpen() || range.GetRangeType() == CRangeUnit::kTypeRectangle) return;
        spans.push_back({range.GetStartPos().TextId, range.GetStartPos().CharIndex, range.GetEndPos().CharIndex});
    };
    if (const CRangeUnit* current = caret.GetCurrentRange(); current != nullptr && caret.HasOpenRange()) add(*current);
    for (int32_t i = 0; i < ranges.GetCount(); ++i) {
        if (const CRangeUnit* listed = ranges.GetItem(i)) add(*listed);
    }
    return spans;
}

}  // namespace

int32_t CEditController::DeleteOpenRange() {
    CEditCaret& caret = root_.GetCaret();
    if (!caret.HasOpenRange()) return 0;
    return root_.GetEditCursor().ClearSelectionForEdit(caret) != 0 ? 1 : engine_result::kOtherFailure;
}

int32_t CEditController::RunSelectionOperation(int32_t code) {
    if (code == kOperationDelete) return DeleteOpenRange();
    if (code != kOperationCopy && code != kOperationCut) return 0;
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) return engine_result::kOtherFailure;
    const std::vector<CTextSpan> spans = SelectedSpans(root_.GetCaret(), root_.GetRanges());
    const int32_t copied = CopySpansToClipboard(*stores, spans, root_.GetControl().GetWindow());
    if (code == kOperationCopy || copied != 1) return copied;
    return DeleteOpenRange();
}

int32_t CEditController::RunEditOperation(int32_t code, void* /*out*/) {
    root_.ViewSite().FinishComposition();
    CEditBracket bracket(root_.GetLayoutState());
    CEditCaret& caret = root_.GetCaret();
    CVireonControl& control = root_.GetControl();
    const bool wasOpen = caret.HasOpenRange();
    const int32_t keyAssign = control.GetKeyAssign();
    const uint32_t keptBits = control.GetDocumentStateFlags() & kCopyKeptStateBits;
    int32_t result = 0;
    try {
        result = RunSelectionOperation(code);
    } catch (const plat::CException&) {
        static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
        throw;
    }
    if (!wasOpen && keyAssign != kKeyAssignKeepsRange) static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
    if (code == kOperationCopy) {
        control.SetDocumentStateFlags((control.GetDocumentStateFlags() & ~kCopyKeptStateBits) | keptBits);
    }
    return result;
}

}  // namespace vlk
