// The steps of the caret's page point (codes 34-37, and codes 0-3 of caret kind 2): by the view's
// grid when it is shown, else by the caret's character grid, kept on the page or
// carried onto the neighbouring page where the writing direction leads.
#include <algorithm>
#include <limits>

#include "control/areas/text_area_context.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// The option of the page-point step codes, and the fixed step it gives in function mode 13.
constexpr int32_t kStepCodeOption = 4;
constexpr int32_t kFixedStep = 100;
constexpr int32_t kDrawingFunctionMode = 13;
// The V6 mode whose vertical character-grid step is a whole line pitch.
constexpr int32_t kV6WholePitch = 2;

}  // namespace

int32_t CEditCaret::RunPointStep(int32_t code, int32_t option) {
    switch (code) {
        case 0: return StepPoint(false, -1, option);
        case 1: return StepPoint(false, 1, option);
        case 2: return StepPoint(true, -1, option);
        case 3: return StepPoint(true, 1, option);
        case 9: case 10: return PointToBoxEdge(kBoxEnd);
        case 11: return PointToBoxEdge(kBoxStart);
        case 12: return PointToBoxEdge(kBoxMiddle);
        default: return -1;
    }
}

bool CEditCaret::GetPointStep(int32_t option, CALayoutPoint& step) {
    step = {};
    int32_t snapWord = 0;
    if (GetControl().GetFunctionMode() == kDrawingFunctionMode) {
        if (option == kStepCodeOption) {
            step = {kFixedStep, kFixedStep};
            return true;
        }
        // The line grid of the caret's line: half its area's character width across, the
        // line's extent down.
        CParaCursor& cursor = GetCursor();
        if (SeekCaretPara()) {
            const AreaContextPtr context =
                cursor.MakeParaContext(cursor.GetCurParaLayoutKey(), cursor.GetCurParaPage(), position_.Line, -1);
            const int32_t extent = cursor.GetParaThickness();
            const int32_t width = context != nullptr ? context->GetCharGrid().AreaCharWidth : 0;
            if (width > 0 && extent > 0) {
                step = {width / 2 + width % 2, extent};
                return true;
            }
        }
    } else if (root_.ViewSite().IsGridShown(snapWord)) {
        if (snapWord == 1 || v6Mode_ == kV6WholePitch) {
            return root_.ViewSite().GetGridSpacing(position_.Page, step.X, step.Y) && step.X > 0 && step.Y > 0;
        }
        step = {kFixedStep, kFixedStep};
        return true;
    }
    // The character grid of the caret's page (computed for the page the caret stands on now):
    // the character width across, the line pitch (a quarter of it, rounded up, unless in V6
    // mode 2) down.
    ComputeCharGrid();
    const int32_t pitch = charGrid_.LinePitch;
    if (charGrid_.CharWidth <= 0 || pitch <= 0) return false;
    step.X = charGrid_.CharWidth;
    step.Y = v6Mode_ == kV6WholePitch ? pitch : (pitch + 3) / 4;
    return true;
}

int32_t CEditCaret::StepPoint(bool horizontal, int32_t direction, int32_t option) {
    if ((pointLock_ & (horizontal ? kPointLockHorizontal : kPointLockVertical)) != 0) {
        SetError(caret_error::kMoveRefused);
        return 0;
    }
    CALayoutPoint step;
    if (!GetPointStep(option, step)) return NoTarget();
    CTextAccess& access = GetCursor().GetTextAccess();
    const bool vertical = layoutKey_.Kind != 0 && access.IsVerticalAt(layoutKey_, position_.Page, false) != 0;
    if (vertical) std::swap(step.X, step.Y);
    CALayoutManager& manager = root_.GetLayoutState().GetLayoutManager();
    int32_t page = position_.Page;
    CALayoutRect rect = access.GetPageRect(page);
    if (rect.Width() <= 0 || rect.Height() <= 0) return NoTarget();
    CALayoutPoint point = point_;
    // The axis the step runs along, its edges and whether the step may carry onto the previous
    // or the next page (the writing direction's reading order).
    int32_t& value = horizontal ? point.X : point.Y;
    const int32_t low = horizontal ? rect.Left : rect.Top;
    const int32_t high = (horizontal ? rect.Right : rect.Bottom) - 1;
    const int64_t stepped =
        static_cast<int64_t>(value) + static_cast<int64_t>(direction) * (horizontal ? step.X : step.Y);
    // Up and right lead back a page (right only in vertical writing, up only in horizontal);
    // down and left lead on.
    const bool carries = horizontal == vertical;
    const bool back = (horizontal && direction > 0) || (!horizontal && direction < 0);
    if (stepped < low || stepped > high) {
        const bool atEdge = value == (stepped < low ? low : high);
        const int32_t otherPage = back ? page - 1 : page + 1;
        const CALayoutRect other =
            carries && atEdge && otherPage >= 0 && otherPage <= manager.GetPageCount() ? access.GetPageRect(otherPage)
                                                                                      : CALayoutRect{};
        if (other.Width() > 0 && other.Height() > 0) {
            rect = other;
            page = otherPage;
            const int32_t otherLow = horizontal ? rect.Left : rect.Top;
            const int32_t otherHigh = (horizontal ? rect.Right : rect.Bottom) - 1;
            value = direction < 0 ? otherHigh : otherLow;
        } else {
            value = stepped < low ? low : high;
        }
    } else {
        value = static_cast<int32_t>(stepped);
    }
    return PlacePagePoint(point, page);
}

int32_t CEditCaret::PointToBoxEdge(int32_t where) {
    if ((pointLock_ & kPointLockHorizontal) != 0) {
        SetError(caret_error::kMoveRefused);
        return 0;
    }
    // The box under the point (the page view's boxes; the draft view has none to go by).
    if (root_.GetLayoutState().IsDraftView()) return NoTarget();
    CTextAccess& access = GetCursor().GetTextAccess();
    CALayoutKey key;
    CALayoutRect box;
    if (BoxKeyAtPoint(access, position_.Page, point_.X, point_.Y, key) == 0 ||
        GetBoxRect(access, key, position_.Page, box) == 0) {
        return NoTarget();
    }
    const bool vertical = access.IsVerticalAt(key, position_.Page, false) != 0;
    CALayoutPoint point = point_;
    int32_t& value = vertical ? point.Y : point.X;
    const int32_t start = vertical ? box.Top : box.Left;
    const int32_t end = vertical ? box.Bottom : box.Right;
    const int32_t middle = static_cast<int32_t>((static_cast<int64_t>(start) + end) / 2);
    value = where == kBoxStart ? start : where == kBoxEnd ? end - 1 : middle;
    return PlacePagePoint(point, position_.Page);
}

int32_t CEditCaret::PlacePagePoint(const CALayoutPoint& point, int32_t page) {
    const CALayoutPoint oldPoint = point_;
    const int32_t oldPage = position_.Page;
    point_ = point;
    position_.Page = page;
    if (root_.ControllerSite().PlaceAtPoint(point.X, point.Y) != 0) return 1;
    point_ = oldPoint;
    position_.Page = oldPage;
    return NoTarget();
}

}  // namespace vlk
