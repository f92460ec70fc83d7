// The range object's correction members: the correction marks inside the range, found through a
// paragraph cursor made for the call on the edit root object.

#include <algorithm>
#include <vector>

#include "common/runtime/macro_error.h"
#include "control/automation/document/range_box_rows.h"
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

// A stretch [start, end) of the characters of the range's text.
struct MarkStretch {
    int32_t start = 0;
    int32_t end = 0;
};

// The stretches the correction members walk, in text order: the range's characters, or the rows
// of a box range that hold characters. None when an end has no character index or nothing lies
// between them; false when a box range's rows cannot be had.
bool MarkStretches(CEditPublic& root, const CRangeUnit& range, std::vector<MarkStretch>& out) {
    out.clear();
    if (range.GetRangeType() != CRangeUnit::kTypeRectangle) {
        const int32_t start = range.GetStartPos().CharIndex;
        const int32_t end = range.GetEndPos().CharIndex;
        if (start >= 0 && end > start) out.push_back({start, end});
        return true;
    }
    std::vector<CBlockRow> rows;
    if (!ReadBoxRows(root, range, rows)) return false;
    for (const CBlockRow& row : rows) {
        if (row.HasText()) out.push_back({row.startChar, row.endChar});
    }
    return true;
}

// Cancels every correction mark that starts in [start, end): an insertion goes with its text, a
// deletion's text stays as plain text (its looks as the caret's resolve gives them). False when a
// cancel failed; changed tells whether any ran.
bool CancelMarksIn(CRangeTextCursor& marks, int32_t start, int32_t end, const CInputStyle* style, bool& changed) {
    for (int32_t pos = start;;) {
        const int32_t mark = marks.fields->FindFieldOfKinds65To66(pos, end);
        if (mark < 0 || mark >= end) return true;
        const bool keepText = marks.cursor.CorrectionKindAt(mark) == CCorrectionRecord::kDeletionKind;
        const int32_t kept = keepText ? std::max(marks.cursor.GetFieldParamTextLength(mark, kMarkTextKey), 0) : 0;
        const int32_t lengthBefore = marks.accessor->GetLength();
        if (marks.cursor.SeekCharIndex(mark) < 0 || marks.cursor.ResolveCorrectionAt(mark, keepText, style) == 0) {
            return false;
        }
        changed = true;
        end -= lengthBefore - marks.accessor->GetLength();
        pos = mark + kept;
    }
}

}  // namespace

void CRangeObject::CancelCorrection(CMacroArgs&, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    std::vector<MarkStretch> stretches;
    if (!MarkStretches(*root, *range_, stretches) || stretches.empty()) {
        result.SetLong(0);
        return;
    }
    CEditBracket bracket(root);
    CRangeTextCursor marks(*root, *range_);
    if (!marks.Ready()) {
        result.SetLong(0);
        return;
    }
    const CInputStyle* style = root->GetCaret().GetInputStyleSource();
    int32_t done = 1;
    bool changed = false;
    // Last first: a cancel moves the characters behind it, never those of the stretches before.
    for (auto stretch = stretches.rbegin(); stretch != stretches.rend(); ++stretch) {
        if (!CancelMarksIn(marks, stretch->start, stretch->end, style, changed)) {
            done = 0;
            break;
        }
    }
    if (changed) {
        CEditCaret& caret = root->GetCaret();
        if (caret.GetTextId() == range_->GetStartPos().TextId) {
            static_cast<void>(caret.MoveToCharIndex(stretches.front().start, 0, 0));
        }
        root->RedrawView(0);
        if (root->GetRanges().UpdateAfterEdit(range_) == 0) done = 0;
    }
    result.SetLong(done);
}

void CRangeObject::CorrectionDelete(CMacroArgs&, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    std::vector<MarkStretch> stretches;
    if (!MarkStretches(*root, *range_, stretches)) {
        result.SetLong(kCorrectionRangeFailure);
        return;
    }
    if (stretches.empty()) {
        result.SetLong(kNoCorrectionInRange);
        return;
    }
    CRangeTextCursor marks(*root, *range_);
    if (!marks.Ready()) {
        result.SetLong(kCorrectionRangeFailure);
        return;
    }
    const bool marked = std::any_of(stretches.begin(), stretches.end(), [&](const MarkStretch& stretch) {
        const int32_t mark = marks.fields->FindFieldOfKinds65To66(stretch.start, stretch.end);
        return mark >= 0 && mark < stretch.end;
    });
    if (!marked) {
        result.SetLong(kNoCorrectionInRange);
        return;
    }
    // The deletion of corrected text is not built yet.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

}  // namespace vlk
