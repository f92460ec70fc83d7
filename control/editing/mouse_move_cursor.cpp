// Button 1 while the caret's move-cursor mode is on: whatever the function mode, a press on a
// text or frame box only moves the caret there; nothing is selected, dragged or begun.
#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"

namespace vlk {

namespace {

// The boxes a move-cursor press places the caret in: the body, footnote and page-bound texts
// and the frames.
bool TakesMoveCursorPress(int32_t hitKind) {
    switch (hitKind) {
        case 2:
        case 3:
        case 4:
        case 6:
        case 8:
        case 9:
            return true;
        default:
            return false;
    }
}

}  // namespace

int32_t CEditMouse::HitKindAt(const CPagePoint& at, CALayoutKey& key) {
    key = CALayoutKey{};
    if (!at.IsOnLayout()) return 0;
    CTextAccess& access = caret_.GetCursor().GetTextAccess();
    if (BoxKeyAtPoint(access, at.page, at.point.X, at.point.Y, key) == 0) return 0;
    CALayoutKey caretKey;
    if (RedirectToCaretBox(caret_, access.GetPaperOfPage(at.page), at.point, key, caretKey) != 0) key = caretKey;
    return key.Kind;
}

int32_t CEditMouse::PressMoveCursor(const CPagePoint& at) {
    pressPlaced_ = false;
    // The press arms no drag: a later move must not select from an earlier press.
    dragArmed_ = false;
    extending_ = false;
    if (!at.IsOnLayout()) return 0;
    int32_t placed = 0;
    if (root_.GetLayoutState().IsDraftView()) {
        if (TakesMoveCursorPress(caret_.StoredLayoutKey().Kind)) placed = PlaceCaretAtPoint(at);
    } else {
        CALayoutKey key;
        if (TakesMoveCursorPress(HitKindAt(at, key))) placed = PlaceCaretInBox(at, key);
    }
    pressPlaced_ = placed != 0;
    return placed;
}

void CEditMouse::ReleaseMoveCursor() {
    if (pressPlaced_) static_cast<void>(caret_.RefreshCaret());
    pressPlaced_ = false;
}

}  // namespace vlk
