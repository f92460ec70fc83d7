// Moving a shown span out from under a host's window: the proofreading engine's dialog lies over
// the view, and the span it reports on must stay visible beside it.

#include <algorithm>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_view_site.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The shift along one axis that puts [first, last) beside [avoidFirst, avoidLast) within
// [roomFirst, roomLast): after it when there is room, else before it; 0 when there is none.
int32_t ShiftClear(int32_t first, int32_t last, int32_t avoidFirst, int32_t avoidLast, int32_t roomFirst,
                   int32_t roomLast) {
    const int32_t extent = last - first;
    if (avoidLast + extent <= roomLast) return avoidLast - first;
    if (avoidFirst - extent >= roomFirst) return avoidFirst - last;
    return 0;
}

}  // namespace

void CPaneViewSite::ScrollClearOf(int32_t page, const CALayoutRect& rect, const CALayoutRect& avoid) {
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr) return;
    const plat::win::WindowHandle window = sheet->GetHandle();
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(window);
    if (!client) return;
    const DrawHint hint{0, PaperOfPage(page)};
    plat::gfx::Point a;
    plat::gfx::Point b;
    if (sheet->PageToDevicePoint(&hint, rect.Left, rect.Top, a) == 0 ||
        sheet->PageToDevicePoint(&hint, rect.Right, rect.Bottom, b) == 0) {
        return;
    }
    const std::optional<plat::gfx::Point> screenA = plat::win::ClientToScreen(window, {std::min(a.x, b.x), std::min(a.y, b.y)});
    const std::optional<plat::gfx::Point> screenB = plat::win::ClientToScreen(window, {std::max(a.x, b.x), std::max(a.y, b.y)});
    const std::optional<plat::gfx::Point> roomA = plat::win::ClientToScreen(window, {client->left, client->top});
    const std::optional<plat::gfx::Point> roomB = plat::win::ClientToScreen(window, {client->right, client->bottom});
    if (!screenA || !screenB || !roomA || !roomB) return;
    const bool overlaps = screenA->x < avoid.Right && avoid.Left < screenB->x && screenA->y < avoid.Bottom &&
                          avoid.Top < screenB->y;
    if (!overlaps) return;
    // Horizontal lines move across the lines (down or up); vertical ones sideways.
    auto* root = dynamic_cast<CEditPublic*>(control_.GetEditRoot());
    const bool vertical = root != nullptr && root->GetCaret().IsVerticalWriting();
    const int32_t shift = vertical ? ShiftClear(screenA->x, screenB->x, avoid.Left, avoid.Right, roomA->x, roomB->x)
                                   : ShiftClear(screenA->y, screenB->y, avoid.Top, avoid.Bottom, roomA->y, roomB->y);
    if (shift == 0) return;
    const plat::gfx::Point origin = sheet->GetOrigin();
    constexpr int32_t kRepaint = 1;
    if (vertical) {
        sheet->ScrollToSynced(origin.x - shift, origin.y, 0, kRepaint);
    } else {
        sheet->ScrollToSynced(origin.x, origin.y - shift, 0, kRepaint);
    }
}

}  // namespace vlk
