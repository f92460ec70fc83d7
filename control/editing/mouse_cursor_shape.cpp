// The mouse-cursor shape for the point under the pointer in a pane, by the control's function
// mode and what lies there.
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/cursor_shapes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_table.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr int32_t kShapeTextMode = 1;
constexpr int32_t kShapeTextMode9 = 9;
constexpr int32_t kHiddenCaretMode = 16;
// The modes whose shapes the editing controller chooses: ruled lines, frames, and mode 10.
constexpr int32_t kControllerShapeModes[] = {2, 6, 10};
constexpr uint32_t kElementFlag1000000 = 0x1000000;
constexpr uint16_t kNoField = 0xFFFF;

// Shapes of the boxes that show no text shape: hit kinds 6, 7, 8 and 13.
int32_t BoxShape(int32_t hitKind) {
    // Other kinds give -1, which GetTextCursorShape takes as "no box shape" by testing for a value
    // above 0.
    switch (hitKind) {
        case 6: return 18;
        case 7: return 10;
        case 8: return 17;
        case 13: return 19;
        default: return -1;
    }
}

bool ShowsTextShape(int32_t hitKind) { return (hitKind >= 1 && hitKind <= 4) || hitKind == 9; }

}  // namespace

// Collects what lies under the point into a probe and lets ShapeForElement choose. It borrows the
// caret's own cursor for the lookup, so a new early return must not skip the two restoring calls
// at the end.
int32_t CEditMouse::ElementShapeAt(int32_t page, const CALayoutPoint& point, int32_t hitKind) {
    CShapeProbe probe;
    probe.hitKind = hitKind;
    probe.secondShapes = root_.ViewSite().UsesSecondCursorShapes();
    CParaCursor& cursor = caret_.GetCursor();
    CTextPos at;
    // When the position or its paragraph is not found, the probe keeps its defaults beside the hit
    // kind and the second-shapes choice, and a shape is still chosen from those.
    if (PositionAt(cursor, {page, point}, at) != 0 && cursor.SeekPara(at.Line) >= 0) {
        const int32_t lineKind = cursor.GetParaTextId();
        // An ordinary text line is passed on as -1; any other value is handed over unchanged.
        probe.objectLineKind = lineKind == CParaTable::kTextLineMark ? -1 : lineKind;
        probe.flagged400 = cursor.IsLineFlagged400(at.Item) != 0;
        probe.keisenLine = cursor.IsKeisenPara() != 0;
        const int32_t last = cursor.LastElementOfItem(at.Item);
        CTextFieldAccess* fields =
            cursor.GetTextAccessor() != nullptr ? cursor.GetTextAccessor()->GetFieldAccess() : nullptr;
        // The tests run from left to right, so the field calls are reached only with an accessor
        // and a last element of 0 or more. kNoField then skips the flag lookup, which relies on
        // fields not being null.
        const uint16_t kind = fields != nullptr && last >= 0 && fields->IsFieldAt(last) ? fields->GetFieldKind(last) : kNoField;
        if (kind != kNoField) {
            probe.lastElementKind = kind;
            uint32_t flags = 0;
            probe.elementFlag1000000 = fields->GetFieldFlags(last, flags) != 0 && (flags & kElementFlag1000000) != 0;
        }
    }
    // The caret's cursor goes back to the caret's text and line.
    static_cast<void>(cursor.SelectText(caret_.GetTextId()));
    static_cast<void>(cursor.SeekPara(caret_.GetParaIndex()));
    return ShapeForElement(probe);
}

int32_t CEditMouse::PlainTextShape() const {
    return root_.ViewSite().UsesSecondCursorShapes() ? cursor_shape::kSecondText : cursor_shape::kText;
}

int32_t CEditMouse::GetTextCursorShape(plat::gfx::Point point) {
    // Tested before the point is looked up: while a range is open or listed, the range shape shows
    // wherever the pointer is.
    if (caret_.HasOpenRange() || root_.GetRanges().GetCount() > 0) return cursor_shape::kRange;
    int32_t page = -1;
    CALayoutPoint at;
    if (!root_.ViewSite().ClientToPage(point, page, at) || page < 0) return PlainTextShape();
    // The draft view has no page boxes to look up, so the element is judged with hit kind 0.
    if (root_.GetLayoutState().IsDraftView()) return ElementShapeAt(page, at, 0);
    CALayoutKey key;
    if (BoxKeyAtPoint(caret_.GetCursor().GetTextAccess(), page, at.X, at.Y, key) == 0) return PlainTextShape();
    const int32_t boxShape = BoxShape(key.Kind);
    // Kind 7 returns shape 10 here. Kind 2 gives -1 and goes on to the element under the point,
    // and kind 5, which is in neither group, ends with the plain text shape.
    if (boxShape > 0) return boxShape;
    return ShowsTextShape(key.Kind) ? ElementShapeAt(page, at, key.Kind) : PlainTextShape();
}

int32_t CEditMouse::GetCursorShape(plat::gfx::Point point) {
    const int32_t mode = caret_.GetControl().GetFunctionMode();
    for (const int32_t controllerMode : kControllerShapeModes) {
        if (mode == controllerMode) return root_.ControllerSite().ModeCursorShape(mode, point);
    }
    switch (mode) {
        case kShapeTextMode:
        case kShapeTextMode9: return GetTextCursorShape(point);
        // This mode takes the plain shape without looking at the point, so ranges and boxes under
        // the pointer make no difference.
        case kHiddenCaretMode: return PlainTextShape();
        default: return cursor_shape::kUnchanged;
    }
}

}  // namespace vlk
