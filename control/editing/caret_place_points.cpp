// Placing the caret at a box-local point, at a line or a character index, at a point of a paper;
// the caret's shape; the saved place around undo and the short switch of the place kind.

#include <algorithm>

#include "control/editing/caret_hit_test.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/point_position.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

namespace {

constexpr int32_t kPlacePointsAgain = 2;
constexpr int32_t kSavedPlaceLineStart = 1;
constexpr int32_t kSavedPlacePoint = 3;

}  // namespace

int32_t CEditCaret::PlaceAtPoint(int32_t x, int32_t y, int32_t placementMode, uint32_t /*keyFlags*/) {
    if ((state_ & caret_state::kEditPending) != 0) RestoreAfterEdit();
    const int32_t page = position_.Page;
    if (!root_.ControllerSite().AcceptsTargetPoint(page, x, y)) {
        SetError(caret_error::kPlacementRefused);
        return 0;
    }
    if (kind_ == caret_kind::kNone) {
        const CALayoutPoint at = GetCursor().GetTextAccess().LocalToPage(page, layoutKey_, x, y, false);
        return PlacePagePoint(at, page);
    }
    CParaCursor& cursor = GetCursor();
    // The line whose span along the page axis holds the point, then the item nearest its x.
    int32_t nearest = 0;
    const int32_t line = LineAtTextPoint(cursor, {x, y}, nearest);
    if (line < 0) {
        SetError(caret_error::kPlacementRefused);
        return 0;
    }
    if (kind_ == caret_kind::kRuledLine && mode_ == caret_mode::kRuledLine) {
        // The ruled-line cursor takes the line's grid: the nearest half cell, a cell's own
        // coordinate being odd.
        int32_t item = 0;
        int32_t half = 0;
        SplitHalfCell(cursor.NearestHalfCell(x) | 1, item, half);
        return PlaceRuledCursor(item, half, position_.LineHalf, placementMode);
    }
    return MoveTo(nearest, line, -1, -1, placementMode, 1);
}

int32_t CEditCaret::PlaceAt(int32_t line, int32_t paragraph, int32_t flag) {
    return MoveTo(line, paragraph, -1, -1, kPlacePointsAgain, flag);
}

int32_t CEditCaret::PlaceAtCharIndex(int32_t index, int32_t flag) {
    return MoveToCharIndex(index, kPlacePointsAgain, flag);
}

int32_t CEditCaret::MoveToPaperPoint(int32_t x, int32_t y, int32_t paper) {
    CTextAccess& access = GetCursor().GetTextAccess();
    int32_t page = vlk::PageAtPoint(access, paper, x, y);
    if (page < 0 && access.GetPaperOfPage(position_.Page) == paper) page = position_.Page;
    if (page < 0) return 0;
    CALayoutKey key;
    if (BoxKeyAtPoint(access, page, x, y, key) != 0 && GoToPage(key, page) != 0) {
        const CALayoutPoint local = access.PageToLocal(page, key, x, y, false);
        if (PlaceAtPoint(local.X, local.Y, 0, 0) != 0) return 1;
    }
    // No line at the point: the start of the last body paragraph of that page or an earlier one.
    if (position_.TextId != CTextPos::kBodyText) RememberPlace(CTextPos::kBodyText);
    if (GetCursor().SelectText(CTextPos::kBodyText) == 0) return 0;
    int32_t paragraph = -1;
    for (int32_t p = page; p >= 0 && paragraph < 0; --p) paragraph = GetCursor().LastParaOfPage(p);
    return MoveTo(0, std::max(paragraph, 0), -1, -1, 0, 1);
}

int32_t CEditCaret::ApplyShape(int32_t shape) {
    shape_ = shape;
    return RefreshCaret();
}

// ---- saved place ----

void CEditCaret::SavePlace(int32_t kind) {
    if (savedPlace_ == nullptr) savedPlace_ = std::make_unique<CSavedPlace>();
    savedPlace_->kind = kind;
    savedPlace_->position = position_;
    savedPlace_->point = point_;
}

void CEditCaret::RestorePlace() {
    if (savedPlace_ == nullptr) {
        static_cast<void>(Reposition());
        return;
    }
    const std::unique_ptr<CSavedPlace> saved = std::move(savedPlace_);
    HideCaret();
    if (saved->position.TextId != position_.TextId) RememberPlace(saved->position.TextId);
    position_ = saved->position;
    state2_ |= caret_state2::kStale;
    SeekPositionKey();
    if (saved->kind == kSavedPlacePoint) {
        point_ = saved->point;
        state2_ |= caret_state2::kFreePosition;
        static_cast<void>(PlaceCaret(0));
    } else {
        int32_t item = saved->kind == kSavedPlaceLineStart ? 0 : position_.Item;
        int32_t half = position_.ColumnHalf;
        // On the ruled-line grid the item becomes a cell's half-cell coordinate.
        if (kind_ == caret_kind::kRuledLine && saved->kind != kSavedPlaceLineStart) {
            SplitHalfCell(2 * item + 1, item, half);
        }
        static_cast<void>(MoveTo(item, position_.Line, half, position_.LineHalf, 0, 1));
    }
    static_cast<void>(SeekCaretPara());
    ShowCaret();
}

// ---- place kind switched for a moment ----

void CEditCaret::SwitchPlaceKind(int32_t kind, CPlaceKindSwitch& saved) {
    saved = CPlaceKindSwitch{};
    if (kind == kind_) return;
    saved.switched = true;
    saved.kind = kind_;
    saved.line = position_.Item;
    saved.paragraph = position_.Line;
    SetCaretKind(kind, true);
}

void CEditCaret::SwitchPlaceKindBack(CPlaceKindSwitch& saved, bool replace) {
    if (!saved.switched) return;
    saved.switched = false;
    SetCaretKind(saved.kind, replace);
    if (!replace) {
        position_.Item = saved.line;
        position_.Line = saved.paragraph;
    }
}

}  // namespace vlk
