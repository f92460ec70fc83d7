// Moving a shown span out from under a host's window: the proofreading engine's dialog lies over
// the view, and the span it reports on must stay visible beside it.

#include <algorithm>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_view_site.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The shifts along one axis that put [first, last) after or before [avoidFirst, avoidLast)
// within [roomFirst, roomLast), after first; 0 for a side without room.
struct Shifts {
    int32_t after = 0;
    int32_t before = 0;
};
Shifts ShiftsClear(int32_t first, int32_t last, int32_t avoidFirst, int32_t avoidLast, int32_t roomFirst, int32_t roomLast) {
    const int32_t extent = last - first;
    Shifts shifts;
    if (avoidLast + extent <= roomLast) shifts.after = avoidLast - first;
    if (avoidFirst - extent >= roomFirst) shifts.before = avoidFirst - last;
    return shifts;
}

}  // namespace

void CPaneViewSite::ScrollClearOf(int32_t page, const CALayoutRect& rect, const CALayoutRect& avoid) {
    CTileSheet* sheet = ActiveSheet();
    plat::gfx::Point a;
    plat::gfx::Point b;
    plat::gfx::Rect client;
    if (sheet == nullptr || !PageToScreen(page, {rect.Left, rect.Top}, a) || !PageToScreen(page, {rect.Right, rect.Bottom}, b) ||
        !GetActiveSheetClient(client)) {
        return;
    }
    const std::optional<plat::gfx::Point> roomA = plat::win::ClientToScreen(sheet->GetHandle(), {client.left, client.top});
    const std::optional<plat::gfx::Point> roomB = plat::win::ClientToScreen(sheet->GetHandle(), {client.right, client.bottom});
    if (!roomA || !roomB) return;
    const plat::gfx::Point first{std::min(a.x, b.x), std::min(a.y, b.y)};
    const plat::gfx::Point last{std::max(a.x, b.x), std::max(a.y, b.y)};
    if (!(first.x < avoid.Right && avoid.Left < last.x && first.y < avoid.Bottom && avoid.Top < last.y)) return;
    // Horizontal lines move across the lines (down or up); vertical ones sideways.
    auto* root = dynamic_cast<CEditPublic*>(control_.GetEditRoot());
    const bool vertical = root != nullptr && root->GetCaret().IsVerticalWriting();
    const Shifts shifts = vertical ? ShiftsClear(first.x, last.x, avoid.Left, avoid.Right, roomA->x, roomB->x)
                                   : ShiftsClear(first.y, last.y, avoid.Top, avoid.Bottom, roomA->y, roomB->y);
    // The content moves by the shift when the origin moves against it; the first side the
    // sheet can scroll to in full is taken.
    const plat::gfx::Point origin = sheet->GetOrigin();
    for (const int32_t shift : {shifts.after, shifts.before}) {
        if (shift == 0) continue;
        const plat::gfx::Point target = vertical ? plat::gfx::Point{origin.x - shift, origin.y} : plat::gfx::Point{origin.x, origin.y - shift};
        if (sheet->ClampScroll(target.x, target.y) != target) continue;
        constexpr int32_t kRepaint = 1;
        sheet->ScrollToSynced(target.x, target.y, 0, kRepaint);
        return;
    }
}

}  // namespace vlk
