// The mouse cursor of the editing controller's own modes: ruled-line drawing and the frame mode.

#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/mode_object.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/cursor_shapes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

constexpr int32_t kRuledLineMode = 2;
constexpr int32_t kFrameMode = 6;
// The standard arrow, the cursor the range shape shows.
constexpr int32_t kArrowShape = cursor_shape::kRange;

bool IsFrameBox(int32_t hitKind) { return hitKind == 4 || hitKind == 6 || hitKind == 8; }
bool IsTextBox(int32_t hitKind) { return hitKind == 2 || hitKind == 3 || hitKind == 9; }

}  // namespace

// Modes other than the two handled here answer kUnchanged, which leaves the cursor alone.
int32_t CEditController::ModeCursorShape(int32_t mode, plat::gfx::Point point) {
    if (mode == kRuledLineMode) {
        const CKeisenCursor* cursor = CurrentModeObject<CKeisenCursor>(root_);
        // Draw is the fallback: it is shown for each state other than erase and also when no
        // ruled-line object is current.
        return cursor != nullptr && cursor->State() == CKeisenCursor::kErase ? cursor_shape::kRuledErase
                                                                             : cursor_shape::kRuledDraw;
    }
    if (mode != kFrameMode) return cursor_shape::kUnchanged;
    const int32_t subMode = FrameSubMode();
    // Tested before the point is looked up, so this shape holds off the page as well.
    if (subMode == CFrameUnit::kPointSelection) return cursor_shape::kPointSelect;
    const CEditMouse::CPagePoint at = PagePointAt(point);
    CALayoutKey key;
    if (!at.IsOnLayout() ||
        BoxKeyAtPoint(root_.GetCaret().GetCursor().GetTextAccess(), at.page, at.point.X, at.point.Y, key) == 0) {
        return kArrowShape;
    }
    // A running operation keeps the arrow over boxes too: hit kind 4 gives the pick-up shape when
    // idle but the arrow during an operation, and hit kind 2 likewise loses the text shape.
    const bool operating = subMode == CFrameUnit::kOperation;
    if (IsFrameBox(key.Kind) && !operating) return cursor_shape::kPickUp;
    if (IsTextBox(key.Kind) && !operating) return cursor_shape::kText;
    return kArrowShape;
}

}  // namespace vlk
