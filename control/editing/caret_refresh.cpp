// Placing the caret again where it stands: the refresh, the repositioning and the restore after
// an edit; and the caret's link to the line tables of its layout state.
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/input_style.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kPlaceWhereItStands = 2;

}  // namespace

int32_t CEditCaret::RefreshCaret() {
    constexpr uint32_t kRefreshBits = caret_state::kDirectionHint | caret_state::kRefreshing | caret_state::kSheetRefresh;
    state_ |= kRefreshBits;
    HideCaret();
    const int32_t result = PlaceCaret(kPlaceWhereItStands);
    ShowCaret();
    state_ &= ~kRefreshBits;
    return result;
}

int32_t CEditCaret::Reposition() {
    state2_ &= ~caret_state2::kFreePosition;
    const bool frozen = (state_ & caret_state::kFrozen) != 0;
    if (!frozen) HideCaret();
    const int32_t result = PlaceCaret(kPlaceWhereItStands);
    if (!frozen) ShowCaret();
    return result;
}

void CEditCaret::PlaceDeferred() {
    state2_ &= ~caret_state2::kPlacementDeferred;
    static_cast<void>(Reposition());  // a caret that cannot be placed stays
    if ((state2_ & caret_state2::kPanesDeferred) != 0) RefreshAllPanes();
}

bool CEditCaret::FollowChangedRecords() {
    if (kind_ != caret_kind::kText) return false;
    // The present style is read on the caret's line: while that stands as the caret was placed
    // on. A deferred caret reads it when it is placed.
    if (!IsPlacementDeferred()) {
        CParaCursor& cursor = GetCursor();
        if ((state2_ & caret_state2::kStale) != 0 || cursor.SelectText(position_.TextId) == 0 ||
            cursor.SeekPara(position_.Line) != position_.Line) {
            return false;
        }
        if ((state_ & caret_state::kKeepPresentStyle) == 0) UpdatePresentStyle();
    }
    // The input style is read at the caret's character index, which a change of records keeps.
    if (inputSource_ != nullptr && (state_ & (caret_state::kFrozen | caret_state::kSheetRefresh)) == 0) {
        inputSource_->ReloadFromCaret();
    }
    return true;
}

void CEditCaret::RestoreAfterEdit() {
    if ((state_ & caret_state::kEditPending) == 0) return;
    const uint32_t sheetRefresh = state_ & caret_state::kSheetRefresh;
    state_ &= ~caret_state::kSheetRefresh;
    root_.GetEditCursor().ReplaceCaretAfterEdit(*this);
    UpdateSheetHint(position_.Page);
    state_ = (state_ & ~caret_state::kFrozen) | ((state_ & caret_state::kSavedFrozen) != 0 ? caret_state::kFrozen : 0);
    UpdateFieldFlags();
    RemeasureCaretLine();
    RefreshRulerMarks();
    state_ &= ~caret_state::kFrozen;
    state_ |= sheetRefresh;
}

void CEditCaret::PrepareItemLoad(CTextAccessor& text) {
    if ((state2_ & (caret_state2::kAreaReread | caret_state2::kPlacing)) != 0 || position_.CharIndex < 0) return;
    const CTextAccessor* own = GetCursor().GetTextAccessor();
    if (own == nullptr || own->GetTextStore() == nullptr || own->GetTextStore() != text.GetTextStore()) return;
    static_cast<void>(text.SetCurrentMark(position_.CharIndex));
}

void CEditCaret::SyncAreaPosition() {
    // Without a character index (the ruled-line caret, placed by line and item) the caret never
    // put the mark where it is: the mark still holds an earlier place, moved by the edits since.
    if (position_.CharIndex < 0) return;
    CTextAccessor* own = GetCursor().GetTextAccessor();
    if (own == nullptr || own->GetTextStore() == nullptr) return;
    const CTextPositionTable* marks = own->GetModel().GetPositionTable(0);
    if (marks == nullptr) return;
    const TextMark& mark = marks->GetCurrentMark();
    if (mark.storeId != own->GetTextStore()->GetId() || mark.position < 0 || mark.position == position_.CharIndex) return;
    position_.CharIndex = mark.position;
    state2_ |= caret_state2::kStale;
}

}  // namespace vlk
