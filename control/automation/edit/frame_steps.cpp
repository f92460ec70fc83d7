// The frame-selection arrows and the selection of a frame as the caret's range.

#include "control/automation/edit/frame_steps.h"

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/mode_object.h"
#include "platform/util/saturate.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Moves the control between text editing and frame selection, and moves the caret or the frame
// point within them. Entering goes through the control's function mode, after which the frame unit
// is fetched afresh from the current mode. Returning to normal mode deletes that unit, so whatever
// is needed from it has to be read before. Marking a frame also puts the unit's two points on the
// corners of the frame's rectangle, and the arrow steps then move only the current point.
constexpr int32_t kFrameSelectionMode = 6;
constexpr int32_t kNoRectangleError = 104;
constexpr int32_t kDefaultStep = 100;

// The point in the text just inside the frame's edge of the direction.
CALayoutPoint EdgeStart(const CALayoutRect& rect, int32_t direction) {
    // The sum is formed in 64 bits because two large edges can exceed 32 bits before they are
    // halved. Edges 100 and 400 give 250.
    const int32_t middleX = plat::SaturateInt32((static_cast<int64_t>(rect.Left) + rect.Right) / 2);
    const int32_t middleY = plat::SaturateInt32((static_cast<int64_t>(rect.Top) + rect.Bottom) / 2);
    switch (direction) {
        case kFrameUp: return {middleX, rect.Top};
        // Bottom and Right are taken as the first position past the frame, so one is subtracted to
        // stay inside: a Bottom of 700 gives 699. Top and Left are used as they are.
        case kFrameDown: return {middleX, plat::SaturateInt32(static_cast<int64_t>(rect.Bottom) - 1)};
        case kFrameLeft: return {rect.Left, middleY};
        // Stands for kFrameRight; FrameArrow has already turned away values outside the four
        // directions.
        default: return {plat::SaturateInt32(static_cast<int64_t>(rect.Right) - 1), middleY};
    }
}

// Goes to function mode 6 when the control is not there: the frame unit, or null when the mode
// cannot be entered or the unit is creating a frame.
CFrameUnit* EnterFrameSelection(CEditPublic& root) {
    // The mode is set only when no frame unit is current, so a unit that already has marks keeps
    // them. Marking with toggle depends on this.
    if (CurrentModeObject<CFrameUnit>(root) == nullptr) static_cast<void>(root.GetControl().SetFunctionMode(kFrameSelectionMode));
    // Fetched again because the mode change may have created the unit. Its result is ignored
    // above, as a null here shows the failure.
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root);
    if (unit == nullptr || unit->GetSubMode() == CFrameUnit::kCreation) return nullptr;
    return unit;
}

// Marks the frame and puts the unit's points on the corners of its rectangle: 1, or 0 when the
// unit holds no mark afterwards.
int32_t MarkFrame(CFrameUnit& unit, int32_t frame, const CALayoutRect& rect, int32_t page, bool toggle) {
    // SelectFrame answers 0 when a toggle removed the last mark; the points are then left alone.
    if (unit.SelectFrame(frame, toggle) == 0) return 0;
    unit.SetPoints({rect.Left, rect.Top}, {rect.Right, rect.Bottom}, page);
    return 1;
}

}  // namespace

// The step is computed in full and then cut back to the paper. From X 50, a left step of 100 gives
// -50, which becomes 0, and the answer is still 1.
int32_t StepFramePoint(CEditPublic& root, CFrameUnit& unit, int32_t direction, bool fine) {
    CEditCaret& caret = root.GetCaret();
    int32_t across = kDefaultStep;
    int32_t down = kDefaultStep;
    if (!fine) {
        // Brings the grid up to date before it is read. A fine step does not need the grid and
        // skips this.
        caret.ComputeCharGrid();
        const CEditCaret::CharGrid& grid = caret.GetCharGrid();
        // The two sizes fall back separately: a grid with a line pitch but no character width
        // steps 100 across and one line pitch up or down.
        if (grid.CharWidth > 0) across = grid.CharWidth;
        if (grid.LinePitch > 0) down = grid.LinePitch;
    }
    // A negative page means that the unit has none yet, so the caret's page supplies the paper
    // size.
    const int32_t page = unit.Page() >= 0 ? unit.Page() : caret.GetPosition().Page;
    CTextAccess access(root.GetLayoutState());
    const CTextAreaContext* style = access.GetPageStyle(page);
    // Without a page style the right and bottom limits drop out, while the clamp at 0 below still
    // holds.
    const int32_t width = style != nullptr ? style->GetPaperSize().Width : INT32_MAX;
    const int32_t height = style != nullptr ? style->GetPaperSize().Height : INT32_MAX;
    CALayoutPoint point = unit.CurrentPoint();
    switch (direction) {
        // Worked out in 64 bits and then saturated, so a point near the end of the 32-bit range
        // stops there instead of wrapping round.
        case kFrameUp: point.Y = plat::SaturateInt32(static_cast<int64_t>(point.Y) - down); break;
        case kFrameDown: point.Y = plat::SaturateInt32(static_cast<int64_t>(point.Y) + down); break;
        case kFrameLeft: point.X = plat::SaturateInt32(static_cast<int64_t>(point.X) - across); break;
        case kFrameRight: point.X = plat::SaturateInt32(static_cast<int64_t>(point.X) + across); break;
        default: return 0;
    }
    // std::clamp requires that the upper bound is not below the lower one, so a negative paper
    // size counts as 0.
    point.X = std::clamp(point.X, 0, std::max(width, 0));
    point.Y = std::clamp(point.Y, 0, std::max(height, 0));
    // The start point is passed back unchanged; only the current point moves.
    unit.SetPoints(unit.StartPoint(), point, page);
    return 1;
}

// The sub-mode decides what an arrow means: in point selection it moves the frame point, with a
// frame merely marked it leaves the frame for the text, and during an operation it does nothing
// here.
int32_t FrameArrow(CEditPublic& root, int32_t direction) {
    if (direction < kFrameUp || direction > kFrameRight) return 0;
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root);
    if (unit == nullptr) return 0;
    if (unit->GetSubMode() == CFrameUnit::kPointSelection) return StepFramePoint(root, *unit, direction, false);
    if (unit->GetSubMode() == CFrameUnit::kOperation || unit->IsRunning() || unit->GetStage() >= CFrameUnit::kMove) {
        return 0;  // the operation's arrow steps belong to the frame operation
    }
    const int32_t frame = unit->CurrentFrame();
    CALayoutManager& layout = root.GetLayoutState().GetLayoutManager();
    CALayoutRect rect;
    // The rectangle is checked before the mode changes, so a frame that is not laid out stays
    // marked and the unit stays alive.
    if (frame < 0 || layout.GetFrameRect(frame, rect) == 0) return 0;
    const int32_t page = layout.GetFramePage(frame);
    ReturnToNormalMode(root);  // deletes the frame unit
    // From here on only the copied rectangle, page and direction are used, since the unit is gone.
    const CALayoutPoint start = EdgeStart(rect, direction);
    return root.GetCaret().MoveToPaperPoint(start.X, start.Y, page) != 0 ? 1 : 0;
}

// The mode is entered before the rectangle is looked up, unlike in FrameOpAtPage, so a failure has
// to lead back to normal mode.
int32_t SelectFrameAsRange(CEditPublic& root, int32_t frame) {
    CVireonControl& control = root.GetControl();
    static_cast<void>(control.SetFunctionMode(kFrameSelectionMode));
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root);
    CALayoutRect rect;
    if (unit == nullptr || root.GetLayoutState().GetLayoutManager().GetFrameRect(frame, rect) == 0) {
        // The error is recorded only when the mode was entered, because only then is the missing
        // rectangle the cause.
        if (unit != nullptr) root.GetCaret().SetError(kNoRectangleError);
        ReturnToNormalMode(root);
        return 0;
    }
    const int32_t page = root.GetLayoutState().GetLayoutManager().GetFramePage(frame);
    return MarkFrame(*unit, frame, rect, page, false);
}

CFrameUnit* StartFrameOperation(CEditPublic& root, int32_t stage) {
    CFrameUnit* unit = EnterFrameSelection(root);
    if (unit == nullptr) return nullptr;
    // The stage comes first, so the operation's status flag is already set when Enter locks the
    // host and fires the lock event.
    static_cast<void>(unit->SetStage(stage));
    static_cast<void>(unit->Enter(CFrameUnit::kOperation));
    return unit;
}

int32_t FrameOpAtPage(CEditPublic& root, int32_t frame, bool toggle) {
    // A frame not laid out leaves the control's mode as it was.
    CALayoutManager& layout = root.GetLayoutState().GetLayoutManager();
    CALayoutRect rect;
    const int32_t page = layout.GetFramePage(frame);
    if (page < 0 || layout.GetFrameRect(frame, rect) == 0) return 0;
    CFrameUnit* unit = EnterFrameSelection(root);
    return unit != nullptr ? MarkFrame(*unit, frame, rect, page, toggle) : 0;
}

void CompleteFrameStep(CEditPublic& root) {
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root);
    if (unit == nullptr) return;
    static_cast<void>(unit->FinishOperation());
    // FinishOperation leaves the marks in place, so they can still be tested here to choose
    // between staying in selection and leaving the mode.
    if (!unit->Marks().empty()) {
        static_cast<void>(unit->SetSubMode(CFrameUnit::kSelection));
        return;
    }
    ReturnToNormalMode(root);
}

CALayoutPoint FramePointAt(CEditPublic& root, const CEditMouse::CPagePoint& at) {
    CALayoutPoint point = at.point;
    if (root.GetCaret().ChooseSnapMode(0, 0) == CEditCaret::kSnapViewGrid) {
        static_cast<void>(root.ViewSite().SnapToViewGrid(at.page, at.point, point));  // none: as it is
    }
    return point;
}

}  // namespace vlk
