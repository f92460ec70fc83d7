// The cursor a sheet shows for the point under the pointer, by the control's function mode.

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/cursor_shapes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/window/sheets/sheet_cursor.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"

namespace vlk {

namespace {

constexpr int32_t kPointChoosingMode = 5;
constexpr int32_t kHandleMode = 13;

// The modes whose cursor is the text's: the editing modes.
bool IsTextMode(int32_t mode) { return mode == 1 || mode == 4 || mode == 7 || mode == 9 || mode == 14; }

// The controller's shapes that are a text I-beam.
bool IsTextIBeamShape(int32_t shape) {
    switch (shape) {
        case cursor_shape::kText:
        case cursor_shape::kSecondText:
        case cursor_shape::kBoxKind4Text:
        case cursor_shape::kSecondBoxKind4Text:
        case cursor_shape::kBoxKind9Text: return true;
        default: return false;
    }
}

// The I-beam of the area under a client point of the print image; 0 when no area lies there.
uint32_t TextIBeamAt(CEditPublic& root, plat::gfx::Point point) {
    int32_t page = -1;
    CALayoutPoint at;
    if (!root.ViewSite().ClientToPage(point, page, at) || page < 0) return 0;
    CTextAccess& access = root.GetCaret().GetCursor().GetTextAccess();
    CALayoutKey key;
    if (BoxKeyAtPoint(access, page, at.X, at.Y, key) == 0) return 0;
    return TextIBeamCursorId(key.Kind, key.Number, access.IsVerticalAt(key, page, false) != 0);
}

}  // namespace

void CTileSheet::UpdateCursor(uint32_t /*flags*/, plat::gfx::Point point) {
    const plat::win::WindowHandle capture = plat::win::GetCapture();
    if (capture != 0 && capture != GetHandle()) return;
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    if (root == nullptr) return;
    const int32_t mode = control->GetFunctionMode();
    if (mode == kPointChoosingMode) {
        static_cast<void>(ShowSheetCursor(sheet_cursor::kPointArrow));
        return;
    }
    if (mode == kHandleMode) {
        // The handles under the pointer come from the feedback marks' hit test.
        static_cast<void>(ShowSheetCursor(plat::win::IDC_ARROW));
        return;
    }
    if (!IsTextMode(mode)) {
        static_cast<void>(ShowCursorShape(root->GetMouse().GetCursorShape(point)));
        return;
    }
    const int32_t shape = root->GetMouse().GetTextCursorShape(point);
    if (IsTextIBeamShape(shape) && !root->IsDraftView()) {
        const uint32_t id = TextIBeamAt(*root, point);
        if (id != 0 && ShowSheetCursor(id)) return;
    }
    static_cast<void>(ShowCursorShape(shape));
}

}  // namespace vlk
