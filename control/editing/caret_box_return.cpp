// The caret put back into a box: the box of its key on its page (or the page's body or
// footnote box), entered with the caret's cursor, and the caret placed at its page point.
#include <cstdint>

#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kErrorNoBoxFound = 102;
// The footnote text, whose box on the page the caret takes when the page has no body line.
constexpr uint16_t kReturnFootnoteText = 1;

// The text id of the text the cursor reads; -1 when it reads none.
int32_t CursorTextId(const CParaCursor& cursor) {
    const CTextAccessor* accessor = cursor.GetTextAccessor();
    return accessor != nullptr && accessor->GetTextStore() != nullptr ? accessor->GetTextStore()->GetId() : -1;
}

}  // namespace

int32_t CEditCaret::ReturnToCaretBox() {
    CTextAccess& access = GetCursor().GetTextAccess();
    const int32_t page = position_.Page;
    CALayoutKey key;
    const bool found = (layoutKey_.Kind != CTextAccess::kNoBox && access.FindBoxClass(layoutKey_, page, key) != 0) ||
                       FindPageKey(CTextPos::kBodyText, page, key) != 0 || FindPageKey(kReturnFootnoteText, page, key) != 0;
    if (!found) {
        SetError(kErrorNoBoxFound);
        return 0;
    }
    if (MoveToBox(key, page) == 0) return 0;
    CALayoutPoint point;
    if (GetCaretPoint(point, 0, root_.IsDraftView()) != 0) {
        static_cast<void>(root_.ControllerSite().PlaceAtPoint(point.X, point.Y));
    }
    return 1;
}

int32_t CEditCaret::FindPageKey(uint16_t textId, int32_t page, CALayoutKey& out) {
    return GetCursor().GetTextAccess().GetTextBoxKey(textId, page, out);
}

int32_t CEditCaret::MoveToBox(const CALayoutKey& key, int32_t page) {
    if (kind_ == caret_kind::kNone) return GoToPageBox(key, page);
    CParaCursor& cursor = GetCursor();
    const int sought = cursor.SeekLayoutKey(key, page);
    if (sought != 0 && (!(key == layoutKey_) || page != position_.Page || CursorTextId(cursor) != position_.TextId)) {
        EnterBox(key, page);
    }
    state2_ &= ~caret_state2::kStale;
    return sought;
}

int32_t CEditCaret::GoToPageBox(const CALayoutKey& key, int32_t page) {
    // A box that cannot be sought leaves the cursor elsewhere: the caret stays where it is.
    if (GetCursor().SeekLayoutKey(key, page) == 0) return 0;
    EnterBoxAtStart(key, page);
    return 1;
}

void CEditCaret::EnterBox(const CALayoutKey& key, int32_t page) {
    UpdateAreaFlags(key, page);
    const int32_t textId = CursorTextId(GetCursor());
    if (textId != position_.TextId) StandAtBoxStart(page, static_cast<uint16_t>(textId));
    position_.TextId = static_cast<uint16_t>(textId);
    position_.Page = page;
}

void CEditCaret::EnterBoxAtStart(const CALayoutKey& key, int32_t page) {
    UpdateAreaFlags(key, page);
    const int32_t textId = CursorTextId(GetCursor());
    if (mode_ == caret_mode::kRectangleUnit || (textId == position_.TextId && page == position_.Page)) return;
    StandAtBoxStart(page, static_cast<uint16_t>(textId));
    ComputeCharGrid();
}

void CEditCaret::StandAtBoxStart(int32_t page, uint16_t textId) {
    TrackActiveTile();
    CParaCursor& cursor = GetCursor();
    position_.Line = cursor.GetCurrentPara();
    position_.Item = 0;
    position_.Element = 0;
    position_.CharIndex = cursor.GetPosInLine(0, 0, false);
    position_.Page = page;
    position_.TextId = textId;
    state2_ |= caret_state2::kAreaChanged;
}

}  // namespace vlk
