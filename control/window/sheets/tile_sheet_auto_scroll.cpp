// Auto-scroll while a drag runs against or past a sheet's edge: a window timer per direction
// whose speed follows the pointer's distance from the edge, and the step each tick makes.

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;

namespace {

// The band inside the client area where a drag scrolls.
constexpr int32_t kAutoScrollInset = 8;
// The timer intervals by distance: below 8, 8 to 15, from 16 on.
constexpr int32_t kNearDistance = 8;
constexpr int32_t kFarDistance = 16;
constexpr uint32_t kSlowInterval = 200;
constexpr uint32_t kMiddleInterval = 100;
constexpr uint32_t kFastInterval = 50;

uint32_t AutoScrollInterval(int64_t distance) {
    if (distance < kNearDistance) return kSlowInterval;
    return distance < kFarDistance ? kMiddleInterval : kFastInterval;
}

bool IsVerticalDirection(uintptr_t direction) {
    return direction == CTileSheet::kAutoScrollUp || direction == CTileSheet::kAutoScrollDown;
}

}  // namespace

void CTileSheet::AutoScrollTrack(int32_t x, int32_t y, uint32_t flags) {
    dragFlags_ = flags;
    const auto client = plat::win::GetClientRect(GetHandle());
    if (!client) return;
    const int64_t left = int64_t{client->left} + kAutoScrollInset;
    const int64_t top = int64_t{client->top} + kAutoScrollInset;
    const int64_t right = int64_t{client->right} - kAutoScrollInset;
    const int64_t bottom = int64_t{client->bottom} - kAutoScrollInset;
    uintptr_t direction = 0;
    int64_t distance = 0;
    if (x >= right) {
        direction = kAutoScrollRight;
        distance = x - right;
    } else if (x < left) {
        direction = kAutoScrollLeft;
        distance = -int64_t{x};
    } else if (y < top) {
        direction = kAutoScrollUp;
        distance = -int64_t{y};
    } else if (y >= bottom) {
        direction = kAutoScrollDown;
        distance = y - bottom;
    } else {
        return;
    }
    if (!CanAutoScroll(direction)) {
        StopAutoScroll();
        return;
    }
    const uint32_t interval = AutoScrollInterval(distance);
    if (autoScrollTimer_ == direction && autoScrollInterval_ == interval) return;
    StopAutoScroll();
    if (plat::win::SetTimer(GetHandle(), direction, interval) == 0) return;
    autoScrollTimer_ = direction;
    autoScrollInterval_ = interval;
}

void CTileSheet::StopAutoScroll() {
    if (autoScrollTimer_ != 0) static_cast<void>(plat::win::KillTimer(GetHandle(), autoScrollTimer_));
    autoScrollTimer_ = 0;
    autoScrollInterval_ = 0;
}

bool CTileSheet::CanAutoScroll(uintptr_t direction) {
    if ((dragFlags_ & (kAutoScrollAlong | kAutoScrollAcross)) == 0) return true;
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    const bool verticalText = root != nullptr && root->GetCaret().IsVerticalWriting();
    // Along the writing: left and right for horizontal text, up and down for vertical text.
    const bool along = IsVerticalDirection(direction) == verticalText;
    if ((dragFlags_ & kAutoScrollAlong) != 0 && !along) return false;
    return (dragFlags_ & kAutoScrollAcross) == 0 || !along;
}

void CTileSheet::AutoScrollStep(uintptr_t direction) {
    const plat::win::WindowHandle window = GetHandle();
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    // A timer that outlived its drag stops.
    if (root == nullptr || !root->GetMouse().IsDragging(1)) {
        StopAutoScroll();
        return;
    }
    const auto client = plat::win::GetClientRect(window);
    const auto cursor = plat::win::ScreenToClient(window, plat::win::GetCursorPos());
    if (!client || client->IsEmpty() || !cursor) return;
    const Point point{std::clamp(cursor->x, client->left, client->right - 1),
                      std::clamp(cursor->y, client->top, client->bottom - 1)};
    const Point origin = GetOrigin();
    const plat::gfx::Size step = GetScrollUnits();
    int64_t x = origin.x;
    int64_t y = origin.y;
    switch (direction) {
        case kAutoScrollUp: y -= step.height; break;
        case kAutoScrollDown: y += step.height; break;
        case kAutoScrollLeft: x -= step.width; break;
        default: x += step.width; break;
    }
    const uint32_t keys = ((plat::win::GetKeyState(plat::win::VK_SHIFT) & 0x8000) != 0 ? plat::win::MK_SHIFT : 0) |
                          ((plat::win::GetKeyState(plat::win::VK_CONTROL) & 0x8000) != 0 ? plat::win::MK_CONTROL : 0);
    DrawHint hint;
    if (PageAtPoint(point.x, point.y, hint) != 0 && 
        root->ControllerSite().HitTestSheetPoint(window, point)) {
        static_cast<void>(root->ControllerSite().MoveMouseSelection(window, point, keys | plat::win::MK_LBUTTON));
    }
    root->GetMouse().NotifyScrollStep();
    const Point target{SheetClamp32(x), SheetClamp32(y)};
    ScrollToSynced(target.x, target.y, 0, 1);
    root->GetMouse().NotifyScrollEnd();
    if (GetOrigin() != target || !CanAutoScroll(direction)) StopAutoScroll();
}

}  // namespace vlk
