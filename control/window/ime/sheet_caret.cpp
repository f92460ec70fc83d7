// The caret record's operations on the window caret of the active sheet (or the custom caret
// standing in for it).

#include "control/window/ime/sheet_caret.h"

#include "control/core/shell/vireon_control.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/custom_caret.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

// Thickness in device units, put in after the conversion so that zoom does not change it.
constexpr int32_t kBarThickness = 2;

// The control's window or one of its descendants has the focus.
bool ControlHasFocus(const CTileSheet& sheet) {
    // GetFocus gives 0 when the focus window belongs to another thread's message queue, so the
    // control then counts as unfocused.
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    const CVireonControl* control = sheet.GetControl();
    if (focus == 0 || control == nullptr || control->GetWindow() == 0) return false;
    return focus == control->GetWindow() || plat::win::IsChild(control->GetWindow(), focus);
}

}  // namespace

CTileSheet* CSheetCaret::ActiveSheet() const {
    CTileChild* tile = owner_->GetActiveTile();
    return tile != nullptr ? tile->GetActiveSheet() : nullptr;
}

int32_t CSheetCaret::SetShape(int32_t newShape, int32_t width, int32_t height) {
    // The request is stored before any early return, so it is kept even when the result is 0.
    shape = newShape;
    reqWidth = width;
    reqHeight = height;
    if (owner_->GetActiveTile() == nullptr) return 0;
    // Destroy hides the old caret first, which leaves `shown` at 0 to match a new system caret,
    // since Windows makes carets hidden.
    if (created != 0) Destroy();
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr) return 0;
    plat::gfx::Size size;
    // A failed conversion still makes a caret: a block goes on as 0 by 0, a horizontal bar as 2 by
    // 0. Windows replaces a zero caret dimension with the window border size.
    if (sheet->LogicalToDeviceSize({width, height}, size) == 0) size = {};
    if (shape == kShapeHorizontalBar) size.width = kBarThickness;
    if (shape == kShapeVerticalBar) size.height = kBarThickness;
    devWidth = size.width;
    devHeight = size.height;
    Create(*sheet, devWidth, devHeight);
    created = 1;
    return 1;
}

void CSheetCaret::Create(CTileSheet& sheet, int32_t width, int32_t height) {
    if (CCustomCaret* custom = owner_->GetCustomCaret()) {
        custom->SetSheet(sheet.GetHandle());
        custom->SetSize(width, height);
        return;
    }
    // A sheet without a window gets no caret; the record still says it was made, as the engine
    // expects, and the next Refresh makes it again.
    (void)plat::win::CreateCaret(sheet.GetHandle(), {width, height});
}

void CSheetCaret::Hide() {
    // Windows counts HideCaret calls, and a second one would need a second ShowCaret to undo it.
    // Returning when `shown` is 0 keeps the two balanced.
    if (created == 0 || shown == 0) return;
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr) return;
    if (CCustomCaret* custom = owner_->GetCustomCaret()) {
        custom->SetSheet(sheet->GetHandle());
        custom->Hide();
    } else if (owner_->GetCaretSuppressed() == 0) {
        (void)plat::win::HideCaret(sheet->GetHandle());
    }
    shown = 0;
}

void CSheetCaret::Show() {
    // Here only the value 1 stops the call. With another nonzero value a custom caret is still
    // shown, while ShowCaret is skipped below.
    if (created == 0 || shown != 0 || owner_->GetCaretSuppressed() == 1) return;
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr) return;
    if (CCustomCaret* custom = owner_->GetCustomCaret()) {
        custom->SetSheet(sheet->GetHandle());
        custom->Show();
    } else if (owner_->GetCaretSuppressed() == 0) {
        (void)plat::win::ShowCaret(sheet->GetHandle());
    }
    shown = 1;
}

void CSheetCaret::SetPos(CTileSheet& sheet, int32_t x, int32_t y) {
    if (CCustomCaret* custom = owner_->GetCustomCaret()) {
        custom->SetSheet(sheet.GetHandle());
        custom->SetPosition(x, y);
        return;
    }
    // SetCaretPos takes no window and moves whichever caret the thread's queue has, so without the
    // focus test another window's caret could be moved.
    if (ControlHasFocus(sheet)) (void)plat::win::SetCaretPos({x, y});
}

void CSheetCaret::Destroy() {
    if (created == 0) return;
    // This must run while `created` is still 1, because Hide does nothing once it is 0.
    Hide();
    const CTileChild* tile = owner_->GetActiveTile();
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    if (tile != nullptr && focus != 0 && (focus == tile->GetHandle() || plat::win::IsChild(focus, tile->GetHandle()))) {
        (void)plat::win::DestroyCaret();
    }
    created = 0;
}

void CSheetCaret::Refresh() {
    if (created == 0) return;
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr) return;
    DrawHint hint;
    sheet->GetCurrentPage(hint);
    plat::gfx::Point point;
    // The point is worked out before the old caret is destroyed, so a failed conversion leaves
    // that caret as it was.
    if (sheet->PageToDevicePoint(&hint, docX, docY, point) == 0) return;
    Destroy();
    if (SetShape(shape, reqWidth, reqHeight) == 0) return;
    // The caret is moved while still hidden, so it does not appear at its old place first.
    SetPos(*sheet, point.x, point.y);
    devX = point.x;
    devY = point.y;
    Show();
}

}  // namespace vlk
