// The range object's members that move the caret to the range's ends and that take the range
// off the range list.

#include "control/automation/document/range_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The control function mode of range selection, and the range events of a list left empty.
constexpr int32_t kRangeSelectionMode = 4;
// The event pairs go together: type 2 is fired with state 10 in range selection mode, type 1 with
// state 0 otherwise.
constexpr int32_t kSelectionEventType = 2;
constexpr int32_t kSelectionListEmptied = 10;
constexpr int32_t kRangeEventType = 1;
constexpr int32_t kRangeListEmptied = 0;
// The column jump that only computes the column.
constexpr int32_t kRecordedColumnKind = 3;

}  // namespace

// Nothing is reported back: a dead range, a missing root or a caret of kind kNone leaves the caret
// where it is.
void CRangeObject::MoveCaretToEnd(bool end, bool stepBack) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    CEditCaret& caret = root->GetCaret();
    if (caret.GetCaretKind() == caret_kind::kNone) return;
    CEditBracket bracket(root);
    CTextPos position = end ? range_->GetEndPos() : range_->GetStartPos();
    if (stepBack) {
        CTextPos before;
        // When there is no position before the end, the step back is dropped and the end itself
        // stays the target.
        if (caret.PosBefore(position, before) != 0) position = before;
    }
    // The page is reached first; if that fails, the caret is not placed on the character or line
    // either.
    if (caret.GoToPage(position.GetLayoutKey(root->GetLayoutState()), position.Page) == 0) return;
    // Only the end goes by character index. The start, and an end whose index is negative, go by
    // item and line.
    if (end && position.CharIndex >= 0) {
        static_cast<void>(caret.MoveToCharIndex(position.CharIndex, 0, 1));
    } else {
        static_cast<void>(caret.MoveTo(position.Item, position.Line, -1, -1, 0, 1));
    }
}

void CRangeObject::StartOfRange(CMacroArgs&, CMacroValue&) { MoveCaretToEnd(false, false); }
void CRangeObject::EndOfRange(CMacroArgs&, CMacroValue&) { MoveCaretToEnd(true, false); }
void CRangeObject::XvlEndOfRange(CMacroArgs&, CMacroValue&) { MoveCaretToEnd(true, true); }

// The column is measured through the caret itself, so the caret must exist and stand in the same
// text as the position. Otherwise the result stays unset.
void CRangeObject::ReadStandardColumn(bool end, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    CEditCaret& caret = root->GetCaret();
    CTextPos position = end ? range_->GetEndPos() : range_->GetStartPos();
    if (caret.GetCaretKind() == caret_kind::kNone || caret.GetTextId() != position.TextId) return;
    CEditBracket bracket(root);
    const int32_t type = range_->GetRangeType();
    // The end of a character or word range lies behind its last character, so the column is read
    // one position earlier. Other range types use the end as it is.
    if (end && (type == CRangeUnit::kTypeCharacters || type == CRangeUnit::kTypeWords)) {
        CTextPos before;
        if (caret.PosBefore(position, before) != 0) position = before;
    }
    // The column is computed as for a text caret, recorded and not moved to.
    CEditCaret::CPlaceKindSwitch saved;
    const bool grid = caret.GetCaretKind() == caret_kind::kRuledLine;
    if (grid) caret.SwitchPlaceKind(caret_kind::kText, saved);
    CEditCaret::CColumnPlacement record;
    // The record is a local that the caret points to, so the pointer has to be cleared again
    // before this function returns.
    caret.SetColumnPlacement(&record);
    const int32_t column = caret.JumpColumn(position.Item, position.Line, kRecordedColumnKind);
    caret.SetColumnPlacement(nullptr);
    // The place kind is restored only if it was switched, since saved is filled only then.
    if (grid) caret.SwitchPlaceKindBack(saved, false);
    // Columns count from 0 in the caret and from 1 in the macro: column 0 is answered as 1. A
    // negative column leaves the result unset.
    if (column >= 0) result.SetLong(column + 1);
}

void CRangeObject::GetXvlStartColumn(CMacroArgs&, CMacroValue& result) { ReadStandardColumn(false, result); }
void CRangeObject::GetXvlEndColumn(CMacroArgs&, CMacroValue& result) { ReadStandardColumn(true, result); }

void CRangeObject::Release(CMacroArgs&, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    CEditRange& list = root->GetRanges();
    // The unit goes with this call: range_ is cleared through RangeGone.
    if (!list.ReleaseUnit(range_)) {
        result.SetBool(0);
        return;
    }
    result.SetBool(1);
    // The event tells of an emptied list, so releasing one of several ranges fires nothing.
    if (list.GetCount() != 0) return;
    if (control_.GetFunctionMode() == kRangeSelectionMode) {
        // In range selection mode the event does not depend on the caret. In other modes it is
        // held back while the caret still has a range.
        control_.FireRangeStatusChanged(kSelectionEventType, kSelectionListEmptied);
    } else if (!root->GetCaret().HasRange()) {
        control_.FireRangeStatusChanged(kRangeEventType, kRangeListEmptied);
    }
}

}  // namespace vlk
