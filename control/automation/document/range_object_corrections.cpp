// The range object's correction members: the correction marks inside the range, found through a
// paragraph cursor made for the call on the edit root object.

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "control/automation/document/range_object.h"
#include "control/automation/document/range_text_cursor.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/correction_record.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

constexpr int32_t kNoCorrectionInRange = 0x010101F6;
constexpr int32_t kCorrectionRangeFailure = 0x01010001;
// The parameter that holds a mark's text.
constexpr int32_t kMarkTextKey = 0;

// The range's characters; false when an end has no character index or they hold nothing.
bool RangeSpan(const CRangeUnit& range, int32_t& start, int32_t& end) {
    start = range.GetStartPos().CharIndex;
    end = range.GetEndPos().CharIndex;
    return start >= 0 && end > start;
}

}  // namespace

void CRangeObject::CancelCorrection(CMacroArgs&, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    // A box range's segments are not walked yet.
    if (range_->GetRangeType() == CRangeUnit::kTypeRectangle) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    int32_t start = 0;
    int32_t end = 0;
    if (!RangeSpan(*range_, start, end)) {
        result.SetLong(0);
        return;
    }
    CEditBracket bracket(root);
    CRangeTextCursor marks(*root, *range_);
    if (!marks.Ready()) {
        result.SetLong(0);
        return;
    }
    // Kept text takes its looks as the caret's resolve gives them.
    const CInputStyle* style = root->GetCaret().GetInputStyleSource();
    int32_t done = 1;
    bool changed = false;
    for (int32_t pos = start;;) {
        const int32_t mark = marks.fields->FindFieldOfKinds65To66(pos, end);
        if (mark < 0 || mark >= end) break;
        // Cancelling drops an insertion with its text and keeps a deletion's text as plain text.
        const bool keepText = marks.cursor.CorrectionKindAt(mark) == CCorrectionRecord::kDeletionKind;
        const int32_t kept = keepText ? std::max(marks.cursor.GetFieldParamTextLength(mark, kMarkTextKey), 0) : 0;
        const int32_t lengthBefore = marks.accessor->GetLength();
        if (marks.cursor.SeekCharIndex(mark) < 0 || marks.cursor.ResolveCorrectionAt(mark, keepText, style) == 0) {
            done = 0;
            break;
        }
        changed = true;
        end -= lengthBefore - marks.accessor->GetLength();
        pos = mark + kept;
    }
    if (changed) {
        CEditCaret& caret = root->GetCaret();
        if (caret.GetTextId() == range_->GetStartPos().TextId) static_cast<void>(caret.MoveToCharIndex(start, 0, 0));
        root->RedrawView(0);
        if (root->GetRanges().UpdateAfterEdit(range_) == 0) done = 0;
    }
    result.SetLong(done);
}

void CRangeObject::CorrectionDelete(CMacroArgs&, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    int32_t start = 0;
    int32_t end = 0;
    if (!RangeSpan(*range_, start, end)) {
        result.SetLong(kNoCorrectionInRange);
        return;
    }
    // A box range's segments are not walked yet.
    if (range_->GetRangeType() == CRangeUnit::kTypeRectangle) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    CRangeTextCursor marks(*root, *range_);
    if (!marks.Ready()) {
        result.SetLong(kCorrectionRangeFailure);
        return;
    }
    const int32_t mark = marks.fields->FindFieldOfKinds65To66(start, end);
    if (mark < 0 || mark >= end) {
        result.SetLong(kNoCorrectionInRange);
        return;
    }
    // The deletion of corrected text is not built yet.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

}  // namespace vlk
