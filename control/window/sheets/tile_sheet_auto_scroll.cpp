// Auto-scroll while a drag runs against or past a sheet's edge: a window timer per direction
// whose speed follows the pointer's distance from the edge, and the step each tick makes.

#include <algorithm>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/tile_child.h"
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

// A frame resize (stages 3 and 4) or a duplication of several frames (stage 6) running in the
// frame mode keeps the drag on the caret's page.
bool FrameDragOnPage(const CVireonControl& control, CEditPublic& root) {
    constexpr int32_t kResizeStage = 3;
    constexpr int32_t kZoomStage = 4;
    constexpr int32_t kDuplicateSeveralStage = 6;
    if (control.GetFunctionMode() != kModeFrames || !root.ControllerSite().IsFrameOperationRunning()) return false;
    const int32_t stage = root.ControllerSite().FrameStage();
    return stage == kResizeStage || stage == kZoomStage || stage == kDuplicateSeveralStage;
}

}  // namespace

void CTileSheet::AutoScrollTrack(int32_t x, int32_t y, uint32_t flags) {
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    if (root != nullptr) {
        flags |= FrameDragOnPage(*control, *root) ? kAutoScrollOnPage : 0;
        // The caret's movement rule limits the drag last: a target kept on the caret's line
        // (0x04) or item (0x08), or on its page (0x20), are the drag flags of the same bits.
        flags |= root->GetCaret().GetRuleWord();
    }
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
        dragFlags_ = flags;
        return;
    }
    AutoScrollToward(direction, distance, flags);
}

void CTileSheet::AutoScrollToward(uintptr_t direction, int64_t distance, uint32_t flags) {
    dragFlags_ = flags;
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
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    if ((dragFlags_ & kAutoScrollOnPage) != 0 && root != nullptr && CaretPageEdgeShown(*root, direction)) return false;
    if ((dragFlags_ & (kAutoScrollAlong | kAutoScrollAcross)) == 0) return true;
    const bool verticalText = root != nullptr && root->GetCaret().IsVerticalWriting();
    // Along the writing: left and right for horizontal text, up and down for vertical text.
    const bool along = IsVerticalDirection(direction) == verticalText;
    if ((dragFlags_ & kAutoScrollAlong) != 0 && !along) return false;
    return (dragFlags_ & kAutoScrollAcross) == 0 || !along;
}

bool CTileSheet::CaretPageEdgeShown(CEditPublic& root, uintptr_t direction) {
    const auto client = plat::win::GetClientRect(GetHandle());
    const CALayoutManager* layout = GetLayoutManager();
    const int32_t paper = layout != nullptr ? layout->PageToPaper(root.GetCaret().GetPosition().Page) : -1;
    if (!client || paper < 0) return false;
    const DrawHint hint{0, paper};
    const plat::gfx::Size extent = GetPageExtent(&hint);
    Point a;
    Point b;
    if (PageToDevicePoint(&hint, 0, 0, a) == 0 || PageToDevicePoint(&hint, extent.width, extent.height, b) == 0) return false;
    const int64_t left = int64_t{client->left} + kAutoScrollInset;
    const int64_t top = int64_t{client->top} + kAutoScrollInset;
    const int64_t right = int64_t{client->right} - kAutoScrollInset;
    const int64_t bottom = int64_t{client->bottom} - kAutoScrollInset;
    switch (direction) {
        case kAutoScrollUp: return std::min(a.y, b.y) >= top;
        case kAutoScrollDown: return std::max(a.y, b.y) < bottom;
        case kAutoScrollLeft: return std::min(a.x, b.x) >= left;
        default: return std::max(a.x, b.x) < right;
    }
}

void CTileSheet::AutoScrollStep(uintptr_t direction) {
    const plat::win::WindowHandle window = GetHandle();
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    // A marker drag of the rulers scrolls the sheet as a drag of the editing controller does.
    const std::vector<CVireRulerGauge*> dragging = DraggingRulerGauges(GetTile(), true);
    // A timer that outlived its drag stops.
    if (root == nullptr || (dragging.empty() && !root->GetMouse().IsDragging(1))) {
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
    if (dragging.empty() && PageAtPoint(point.x, point.y, hint) != 0 &&
        root->ControllerSite().HitTestSheetPoint(window, point)) {
        static_cast<void>(root->ControllerSite().MoveMouseSelection(window, point, keys | plat::win::MK_LBUTTON));
    }
    // The rulers' drag images come off before the view moves under them and come back after,
    // their markers snapped again where the pointer rests.
    for (CVireRulerGauge* gauge : dragging) gauge->HideDragImages();
    root->GetMouse().NotifyScrollStep();
    const Point target{SheetClamp32(x), SheetClamp32(y)};
    ScrollToSynced(target.x, target.y, 0, 1);
    root->GetMouse().NotifyScrollEnd();
    for (CVireRulerGauge* gauge : dragging) gauge->RedrawDragImages();
    if (GetOrigin() != target || !CanAutoScroll(direction)) StopAutoScroll();
}

}  // namespace vlk
