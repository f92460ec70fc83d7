// What a sheet shows: caret protection around painting, scrolling and zooming, the zoom to a
// width and the zoom after a change.

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/custom_caret.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Rect;

namespace {

// Whether the control's window, or one of its children, has the focus.
bool ControlHasFocus(const CVireonControl* control) {
    if (control == nullptr || control->GetWindow() == 0) return false;
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    // IsChild is false for the window itself, so the control's own window needs its own
    // comparison.
    return focus != 0 && (focus == control->GetWindow() || plat::win::IsChild(control->GetWindow(), focus));
}

}  // namespace

// Acts only on the active sheet, and a custom caret takes the place of the system one. Windows
// counts HideCaret calls, so each needs a matching ShowSheetCaret, with the suppressed state
// unchanged in between; otherwise the caret stays hidden or the count drifts.
void CTileSheet::HideSheetCaret() {
    CActiveTileInfo* info = GetActiveTileInfo();
    if (info == nullptr || !IsActiveSheet(info)) return;
    if (CCustomCaret* custom = info->GetCustomCaret()) {
        custom->SetSheet(GetHandle());
        custom->Hide();
    } else if (info->GetCaretSuppressed() == 0) {
        (void)plat::win::HideCaret(GetHandle());
    }
}

void CTileSheet::ShowSheetCaret() {
    CActiveTileInfo* info = GetActiveTileInfo();
    if (info == nullptr || !IsActiveSheet(info)) return;
    if (CCustomCaret* custom = info->GetCustomCaret()) {
        custom->SetSheet(GetHandle());
        custom->Show();
    } else if (info->GetCaretSuppressed() == 0) {
        (void)plat::win::ShowCaret(GetHandle());
    }
}

void CTileSheet::MoveSheetCaret(Point device) {
    CActiveTileInfo* info = GetActiveTileInfo();
    if (info == nullptr || !IsActiveSheet(info)) return;
    // The custom caret is given this sheet's window before its position, since the coordinates are
    // relative to that sheet.
    if (CCustomCaret* custom = info->GetCustomCaret()) {
        custom->SetSheet(GetHandle());
        // A thread's windows share one system caret, so the focus check below keeps this from
        // moving a caret that another window is using.
        custom->SetPosition(device.x, device.y);
    } else if (ControlHasFocus(GetControl())) {
        (void)plat::win::SetCaretPos(device);
    }
}

// Converts the near and far corners of the caret's document rectangle to device points on the
// current page and wants both inside the client area; a caret cut by the edge counts as not
// visible. An inactive sheet or a failed conversion also gives false.
bool CTileSheet::IsCaretVisible() {
    CActiveTileInfo* info = GetActiveTileInfo();
    if (info == nullptr || !IsActiveSheet(info)) return false;
    const auto client = plat::win::GetClientRect(GetHandle());
    if (!client) return false;
    const CSheetCaret& caret = info->GetCaret();
    DrawHint page;
    GetCurrentPage(page);
    Point near;
    Point far;
    const int64_t farX = int64_t{caret.docX} + caret.reqWidth;
    const int64_t farY = int64_t{caret.docY} + caret.reqHeight;
    // The far corner is summed in 64 bits, and one that does not fit 32 bits is reported as not
    // visible instead of wrapping round into view.
    if (farX > INT32_MAX || farY > INT32_MAX || farX < INT32_MIN || farY < INT32_MIN) return false;
    if (PageToDevicePoint(&page, caret.docX, caret.docY, near) == 0 ||
        PageToDevicePoint(&page, static_cast<int32_t>(farX), static_cast<int32_t>(farY), far) == 0) {
        return false;
    }
    // Edges included.
    const auto inside = [&](Point p) {
        return p.x >= client->left && p.x <= client->right && p.y >= client->top && p.y <= client->bottom;
    };
    return inside(near) && inside(far);
}

// Repositions the edit caret with the sheet's redraw off, so intermediate steps do not show, and
// then has the whole sheet painted once.
void CTileSheet::RepositionCaretWithoutRedraw() {
    CVireViewPacket* packet = GetViewPacket();
    CEditPublic* root = packet != nullptr ? packet->GetEditRoot() : nullptr;
    if (root == nullptr) return;
    const CVireonControl* control = GetControl();
    const bool switchOff = control != nullptr && control->GetWindow() != 0 &&
                           plat::win::IsWindowVisible(control->GetWindow());
    // Turning redraw on again makes a window visible in Windows, so the switch is used only while
    // the control is on screen. What was missed meanwhile is not repainted by itself, hence the
    // InvalidateRect afterwards.
    if (switchOff) (void)plat::win::SendMessage(GetHandle(), plat::win::WM_SETREDRAW, 0, 0);
    (void)root->GetCaret().Reposition();
    if (switchOff) {
        (void)plat::win::SendMessage(GetHandle(), plat::win::WM_SETREDRAW, 1, 0);
        (void)plat::win::InvalidateRect(GetHandle(), nullptr);
    }
}

// Sets the scale first and then scrolls the rectangle's top left corner to the sheet's. The order
// matters, because the corner's device position depends on the scale. Returns 1 if the scale or
// the origin really changed, otherwise 0.
int32_t CTileSheet::FitScaleToWidth(const DrawHint* hint, const Rect& rect, int32_t force) {
    if (canvas_ == nullptr) return 0;
    const bool caretHidden = IsActiveSheet(GetActiveTileInfo());
    if (caretHidden) HideSheetCaret();
    // Both widths in logical units at the current scale.
    const int64_t clientWidth = GetClientExtent().width;
    const int32_t current = GetScale().first;
    int32_t scale = current;
    const int64_t width = rect.Width();
    // A rectangle without width leaves the scale as it is.
    if (clientWidth > 0 && width > 0) {
        // The client width in logical units shrinks as the scale grows: 6000 at scale 100 against
        // a rectangle of 4000 gives 150, where the client is 4000 wide too. The product is 64-bit,
        // and the lower limit of 1 keeps a very wide rectangle from giving scale 0.
        scale = static_cast<int32_t>(std::clamp<int64_t>(clientWidth * current / width, 1, kMaxFitScale));
    }
    bool changed = false;
    const bool scaleChanged = scale != current;
    if (scaleChanged) {
        canvas_->ReleaseFonts();
        (void)canvas_->SetScale(scale, scale);
        (void)plat::win::InvalidateRect(GetHandle(), nullptr);
        changed = true;
    }
    Point corner;
    if (PageToDevicePoint(hint, rect.left, rect.top, corner) != 0) {
        const Point origin = GetOrigin();
        // The corner is relative to the client area, so adding the origin gives its place on the
        // surface: 40 in a view that starts at 1000 is 1040.
        const Point target{SheetClamp32(int64_t{corner.x} + origin.x),
                           SheetClamp32(int64_t{corner.y} + origin.y)};
        // With the scale unchanged, the view moves only when the caller forces it.
        if (target != Point{} && (force != 0 || scaleChanged)) {
            if (auto* image = dynamic_cast<CVireSheet*>(this)) {
                // The cache is emptied before the scroll because scrolling paints at once and
                // would otherwise draw from bitmaps made earlier.
                image->EmptyBitmapCache();
                image->SetCacheDisabled(false);
            }
            // The scroll range can stop the move, so the origins are compared instead of assuming
            // that the view moved.
            const Point before = GetOrigin();
            ScrollToSynced(target.x, target.y, 0, 1);
            changed = changed || GetOrigin() != before;
        }
    }
    if (changed) SetZoomFromScale(scale);
    if (caretHidden) ShowSheetCaret();
    return changed ? 1 : 0;
}

// Recomputes the rectangle to fit and applies it; the argument also serves as the force flag of
// FitScaleToWidth. A result other than 1 leaves the view alone, after a message when the fit is
// past the largest.
void CTileSheet::RedrawAfterChange(int32_t a) {
    const CVireonControl* control = GetControl();
    const int32_t mode = control != nullptr ? control->GetFunctionMode() : 0;
    if (mode == kModeRangeUpdate) return;
    DrawHint hint;
    Rect rect;
    const int32_t fit = ComputeFitRect(hint, rect, a);
    if (fit == kFitPastLargest) {
        OnLayoutFailed();
        return;
    }
    if (fit != 1) return;
    // Read before the fit, so that only a caret the zoom pushed out of view is repositioned. One
    // the user had already scrolled away from stays where it is.
    const bool wasVisible = IsCaretVisible();
    (void)FitScaleToWidth(&hint, rect, a);
    if (wasVisible && !IsCaretVisible() && mode != kModeInPlaceFrame) RepositionCaretWithoutRedraw();
}

void CTileSheet::OnLayoutFailed() {
    constexpr uint32_t kCannotZoomMessage = 0x1010BBA;
    if (CVireonControl* control = GetControl()) static_cast<void>(control->ConfirmInstruction(kCannotZoomMessage, 1));
}

}  // namespace vlk
