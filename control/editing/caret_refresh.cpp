// Placing the caret again where it stands: the refresh, the repositioning and the restore after
// an edit; and the caret's link to the line tables of its layout state.
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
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
