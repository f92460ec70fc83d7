// The range collection object (see ranges_object.h).

#include "control/automation/document/ranges_object.h"

#include <vector>

#include "control/automation/document/range_object.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_result.h"
#include "control/core/shell/modified_bits_scope.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

namespace {

// Add's type that hands the caret's range to the pending list.
constexpr int16_t kAddPending = 2;

}  // namespace

CEditPublic* CRangesObject::Root() const { return GetEditRoot(control_); }

// Leaves the result untouched when there is no range or no object for it, which is how Item and
// Add come to answer Empty. The object is passed with kAddRef, so the caller's value gets a
// reference of its own beside the one already held.
void CRangesObject::SetRangeResult(const CRangeUnit* range, kelto::CMacroValue& result) {
    if (range == nullptr) return;
    if (kelto::CDispatchPart* face = CRangeObject::FaceOf(control_, *range)) {
        result.SetObject(face, kelto::macro_ref::kAddRef);
    }
}

void CRangesObject::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CRangesObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* parent = control_.GetKeltoObject()) parent->MakeSelfValue(result);
}

void CRangesObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = Root();
    // Without an edit root object the count is 0 rather than Empty, so a client's loop from 1 to
    // Count simply doesn't run.
    result.SetLong(root != nullptr ? root->GetRanges().GetCount() : 0);
}

void CRangesObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t index = args.GetItem(0)->ToShort();
    CEditPublic* root = Root();
    if (root == nullptr) return;
    // The range as the edits since it was listed left it; Empty when they took it away.
    SetRangeResult(root->GetRanges().GetItem(index - 1, true), result);
}

void CRangesObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int16_t type = args.GetItem(0)->ToShort();
    CEditPublic* root = Root();
    if (root == nullptr) return;
    CEditRange& ranges = root->GetRanges();
    if (type == kAddPending) {
        // The answer is looked up at the end of the pending list, so it is read only after
        // EndRangePending reports 1; otherwise an earlier pending range would pass for the new
        // one.
        if (root->GetCaret().EndRangePending() == 1) SetRangeResult(ranges.GetPending(ranges.GetPendingCount() - 1), result);
        return;
    }
    // Every type other than kAddPending comes here. As above, the last listed range is the answer
    // only when EndRange reports 1.
    if (root->GetCaret().EndRange() == 1) SetRangeResult(ranges.GetItem(ranges.GetCount() - 1), result);
}

void CRangesObject::Release(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int16_t type = args.GetItem(0)->ToShort();
    if (CEditPublic* root = Root()) static_cast<void>(root->GetRanges().Release(type));
    // Set outside the test for the edit root object, so the answer is True even when there was no
    // list to release from, and whatever the list's own Release returned.
    result.SetBool(1);
}

void CRangesObject::Copy(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = Root();
    if (root == nullptr) return;
    // An unfinished text composition is ended first, before the bracket opens and the ranges are
    // collected, so the copy reads the text with the composition settled.
    root->ViewSite().FinishComposition();
    // Declared outside the inner block so that it outlives the edit bracket: whatever closing the
    // bracket does to the state bits still happens within this scope.
    const CModifiedBitsScope modifiedBits(&control_);
    int32_t status = 0;
    {
        CEditBracket bracket(root);
        // Collected inside the bracket and passed on as one vector, which makes the listed ranges
        // a single transfer instead of one copy per range.
        const std::vector<CTransferRange> ranges = CTransferOp::RangesOf(root->GetRanges());
        status = CopyRangesToClipboard(*root, ranges);
    }
    // The copy reports success as 1 while clients expect 0; any other status goes through the
    // mapping for copy operations.
    result.SetLong(status == 1 ? 0 : MapTransferResult(status, kTransferOperationCopy));
}

void CRangesObject::GetLump(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (CEditPublic* root = Root()) result.SetShort(root->GetRanges().GetUpdateState());
}

void CRangesObject::PutLump(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The put value arrives apart from the indexed arguments, hence GetPutValue instead of
    // GetItem(0). It is passed on unchecked, and the list decides what each state means.
    const int16_t value = args.GetPutValue()->ToShort();
    if (CEditPublic* root = Root()) root->GetRanges().PutUpdateState(value);
}

}  // namespace vlk
