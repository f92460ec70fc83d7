// The caret's change of kind (text caret, ruled-line cursor, none) with its placement for the
// new kind, and the status lines that follow it.
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"

namespace vlk {

namespace {

constexpr int32_t kPlainPlacement = 0;
constexpr int32_t kNearestItem = 3;

}  // namespace

void CEditCaret::SetCaretKind(int32_t kind, bool restore, const CALayoutPoint* point) {
    if (kind == kind_) return;
    const CALayoutPoint at = point != nullptr ? *point : point_;
    const int32_t old = kind_;
    kind_ = kind;
    root_.GetLayoutState().GetLineQuery().SetMode(kind == caret_kind::kRuledLine ? CLineQueryState::kHalfCellMode
                                                                                 : CLineQueryState::kItemMode);
    if (restore) {
        CParaCursor& cursor = GetCursor();
        if (kind == caret_kind::kNone && (old == caret_kind::kText || old == caret_kind::kRuledLine)) {
            static_cast<void>(root_.ControllerSite().PlaceAtPoint(at.X, at.Y));
        } else if (kind == caret_kind::kText && old == caret_kind::kRuledLine) {
            const CALayoutPoint local = PageToLocalPoint(at.X, at.Y);
            if (cursor.SeekPara(position_.Line) == position_.Line) {
                static_cast<void>(PlaceOnLine(cursor.ClampLine(local.X, kNearestItem), kPlainPlacement, false));
            }
        } else if (kind == caret_kind::kRuledLine && old == caret_kind::kText) {
            const CALayoutPoint local = PageToLocalPoint(at.X, at.Y);
            if (cursor.SeekPara(position_.Line) == position_.Line) {
                // The ruled-line cursor takes the nearest half cell of the line's grid, a cell's own
                // coordinate being odd; the ruled kind of other modes counts items.
                const bool ruledCursor = mode_ == caret_mode::kRuledLine;
                const int32_t nearest =
                    ruledCursor ? cursor.NearestHalfCell(local.X) : cursor.ClampLine(local.X, kNearestItem);
                int32_t item = nearest;
                int32_t half = 0;
                if (ruledCursor) SplitHalfCell(nearest | 1, item, half);
                static_cast<void>(PlaceRuledCursor(item, half, position_.LineHalf, kPlainPlacement));
            }
        }
    }
    if ((state2_ & caret_state2::kAreaChanged) != 0) {
        RebuildStatusLine();
        RefreshRulerMarks();
    }
    state2_ &= caret_state2::kKeptOnKindChange;
    RefreshAllPanes();
}

void CEditCaret::RefreshAllPanes() {
    IEditViewSite& view = root_.ViewSite();
    // The slots show the caret's page and line: a caret whose placement is deferred rebuilds
    // them once it is placed.
    if (IsPlacementDeferred()) {
        state2_ |= caret_state2::kPanesDeferred;
        return;
    }
    state2_ &= ~caret_state2::kPanesDeferred;
    const int32_t panes = view.StatusPaneCount();
    for (int32_t pane = 0; pane < panes; ++pane) {
        view.SelectStatusPane(pane);
        RebuildStatusLineFor(pane);
    }
    view.SelectStatusPane(-1);
}

}  // namespace vlk
