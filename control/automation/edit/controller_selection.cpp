// The operations over the whole selection: its copy to the clipboard, the cut and the deletion
// of the selected text.

#include <optional>
#include <vector>

#include "control/automation/edit/edit_controller.h"
#include "control/clipboard/range_dispatch_transfer.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/modified_bits_scope.h"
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
// KeyAssign 1 keeps a closed range after the operation.
constexpr int32_t kKeyAssignKeepsRange = 1;

// The ranges of the selection: the caret's open range, then the listed ranges in list order;
// rectangle ranges are left to the block transfers.
std::vector<CTransferRange> SelectedRanges(const CEditCaret& caret, const CEditRange& ranges) {
    std::vector<CTransferRange> selected;
    const auto add = [&selected](const CRangeUnit& range) {
        if (!range.IsOpen() || range.GetRangeType() == CRangeUnit::kTypeRectangle) return;
        selected.push_back(CTransferOp::RangeOf(range));
    };
    if (const CRangeUnit* current = caret.GetCurrentRange(); current != nullptr && caret.HasOpenRange()) add(*current);
    for (int32_t i = 0; i < ranges.GetCount(); ++i) {
        if (const CRangeUnit* listed = ranges.GetItem(i)) add(*listed);
    }
    return selected;
}

}  // namespace

int32_t CEditController::DeleteOpenRange() {
    CEditCaret& caret = root_.GetCaret();
    if (!caret.HasOpenRange()) return 0;
    return root_.GetEditCursor().ClearSelectionForEdit(caret) != 0 ? 1 : engine_result::kOtherFailure;
}

// A copy puts the selection's transfer document and texts on the clipboard; a cut then removes
// the ranges (in correction mode marks them deleted), so that a clipboard that cannot be had
// leaves the text as it was. A box range being selected goes as a block.
int32_t CEditController::RunSelectionOperation(int32_t code) {
    if (code == kOperationDelete) return DeleteOpenRange();
    if (code != kOperationCopy && code != kOperationCut) return 0;
    CEditCaret& caret = root_.GetCaret();
    if (const CRangeUnit* current = caret.GetCurrentRange();
        current != nullptr && caret.HasOpenRange() && current->GetRangeType() == CRangeUnit::kTypeRectangle) {
        const int32_t request = code == kOperationCopy ? CTransferOp::kRequestCopy : CTransferOp::kRequestCut;
        const int32_t result = TransferUnit(root_, *current, request);
        if (code == kOperationCut && result == 1) caret.DropCurrentRange();
        return result;
    }
    const std::vector<CTransferRange> ranges = SelectedRanges(root_.GetCaret(), root_.GetRanges());
    if (ranges.empty()) return 0;
    const int32_t offered = CopyRangesToClipboard(root_, ranges);
    if (code == kOperationCopy || offered != 1) return offered;
    root_.GetCaret().DropCurrentRange();
    CTransferOp operation(&root_);
    return operation.TransferRanges(ranges, CTransferOp::kRequestDelete, nullptr);
}

int32_t CEditController::RunEditOperation(int32_t code, void* /*out*/) {
    root_.ViewSite().FinishComposition();
    CEditBracket bracket(root_.GetLayoutState());
    CEditCaret& caret = root_.GetCaret();
    CVireonControl& control = root_.GetControl();
    const bool wasOpen = caret.HasOpenRange();
    const int32_t keyAssign = control.GetKeyAssign();
    // A copy does not count as a change of the document.
    std::optional<CModifiedBitsScope> modifiedBits;
    if (code == kOperationCopy) modifiedBits.emplace(&control);
    int32_t result = 0;
    try {
        result = RunSelectionOperation(code);
    } catch (const plat::CException&) {
        static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
        throw;
    }
    if (!wasOpen && keyAssign != kKeyAssignKeepsRange) static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
    return result;
}

}  // namespace vlk
