/*
 * Moves the boundary between tiles: finds where a bar may go, snaps it, removes the children it
 * covers and stretches those beside it. MoveTo carries out the move: PlaceAt gives the target,
 * CheckMinSizes can still refuse it, then AbsorbCovered and ResizeNeighbours change the layout. No
 * neighbours are stored; each step lists the control's child windows anew and picks them by
 * geometry, so the order of the steps matters. The measuring methods work on rectangles turned so
 * that the bar moves along y, and turn places back before returning them. The mouse buttons drive
 * the base class's drag.
 */
#include "control/window/tiles/tile_resize_bar.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/split_trackers.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_layout_snapshot.h"
#include "platform/gfx/device.h"
#include "platform/win/input_state.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

// Bars of one orientation share a control id, so an id cannot tell two of them apart; the code
// below identifies a bar by its window object instead.
constexpr int32_t kHorizontalBarId = 0;
constexpr int32_t kVerticalBarId = 1;
constexpr gfx::Colour kBarFace = 0x808080;
constexpr gfx::Colour kBarLight = 0xC0C0C0;
constexpr gfx::Colour kBarDark = 0x000000;

// The bars' algorithms are written for a horizontal bar (it moves along y and spans along x);
// a vertical bar runs them on transposed rectangles.
gfx::Rect Turn(const gfx::Rect& r, bool vertical) { return vertical ? gfx::Rect{r.top, r.left, r.bottom, r.right} : r; }
// Swapping twice restores the original, so the same call turns a point into the working form and
// back: for a vertical bar (300, 20) becomes (20, 300) and then (300, 20) again.
gfx::Point Turn(gfx::Point p, bool vertical) { return vertical ? gfx::Point{p.y, p.x} : p; }

// An empty rectangle still counts by its position. A bar at 200 to 204 collapsing to 0 to 0
// therefore sweeps 0 to 204, which is what lets a collapse cover the tiles in between.
gfx::Rect Bounds(const gfx::Rect& a, const gfx::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Whether two rectangles share some of their span across the bar (strictly).
bool OverlapAcross(const gfx::Rect& a, const gfx::Rect& b) { return a.left < b.right && a.right > b.left; }

struct Child {
    win::WindowHandle window;
    gfx::Rect rect;  // turned
};

// The control's children with their rectangles, turned.
std::vector<Child> ChildrenOf(win::WindowHandle control, bool vertical) {
    // A list taken up front, so that callers can destroy or move windows while looping over it. A
    // child whose rectangle cannot be read is left out.
    std::vector<Child> children;
    for (const win::WindowHandle window : win::GetChildren(control)) {
        if (const std::optional<gfx::Rect> rect = win::GetWindowRect(window)) {
            children.push_back({window, Turn(*rect, vertical)});
        }
    }
    return children;
}

// Null for a tile or any other child that is not a resize bar, which is how the loops below pick
// out bars.
CTileResizeBar* BarOf(win::WindowHandle window) {
    return dynamic_cast<CTileResizeBar*>(win::WindowObject::FromHandle(window));
}

}  // namespace

CTileResizeBar::CTileResizeBar(int32_t orientation, CPaneManager& manager, int32_t snapDistance)
    : CTileSplitWnd(orientation, &manager), snapDistance_(snapDistance) {}

int32_t CTileResizeBar::Create(const gfx::Rect& rect) {
    // The window class follows the direction of travel, not the shape: a vertical bar moves
    // sideways and takes kHorizontalClass.
    const bool vertical = GetOrientation() == kVerticalBar;
    return CreateWindowObject(vertical ? kHorizontalClass : kVerticalClass, win::kStyleChild | win::kStyleVisible, rect,
                              GetControlWindow(), vertical ? kVerticalBarId : kHorizontalBarId)
               ? 1
               : 0;
}

gfx::Rect CTileResizeBar::GetRect() const { return win::GetWindowRect(GetHandle()).value_or(gfx::Rect{}); }

uint32_t CTileResizeBar::SplitCursorId() const {
    return GetOrientation() == kVerticalBar ? kSidewaysCursor : kUpDownCursor;
}

std::unique_ptr<CLineTracker> CTileResizeBar::CreateTracker() {
    auto tracker = std::make_unique<CBarTracker>(*this);
    if (tracker->Start() == 0) return nullptr;
    return tracker;
}

gfx::Rect CTileResizeBar::GetRange(bool extend) const {
    const bool vertical = GetOrientation() == kVerticalBar;
    const win::WindowHandle control = GetControlWindow();
    const gfx::Rect bar = Turn(GetRect(), vertical);
    gfx::Rect range = Turn(win::GetClientRect(control).value_or(gfx::Rect{}), vertical);
    const std::vector<Child> children = ChildrenOf(control, vertical);
    if (extend) {
        for (const Child& child : children) range = Bounds(range, child.rect);
    }
    range.left = bar.left;
    range.right = bar.right;
    for (const Child& child : children) {
        const CTileResizeBar* other = BarOf(child.window);
        if (other == nullptr || other == this || other->GetOrientation() != GetOrientation()) continue;
        const gfx::Rect& o = child.rect;
        // A parallel bar limits this one only when it reaches past this bar's span. One lying
        // within the span is no barrier, since this bar can be dragged onto it or over it.
        if (!OverlapAcross(o, bar) || (o.left >= bar.left && o.right <= bar.right)) continue;
        // Skips bars already outside the narrowed range, so the nearest one wins in any order.
        // With this bar at 300 and longer bars at 100 to 104 and 200 to 204, range.top ends at 204
        // whichever is visited first.
        if (o.top < range.top || o.bottom > range.bottom) continue;
        if (o.top < bar.top) {
            range.top = o.bottom;
        } else {
            range.bottom = o.top;
        }
    }
    return Turn(range, vertical);
}

gfx::Rect CTileResizeBar::PlaceAt(int32_t x, int32_t y) const {
    const bool vertical = GetOrientation() == kVerticalBar;
    const gfx::Point at = Turn(gfx::Point{x, y}, vertical);
    const gfx::Rect bar = Turn(GetRect(), vertical);
    const int32_t height = static_cast<int32_t>(bar.Height());
    // The thickness is kept and centred on the point: a 4-pixel bar at y 100 is placed at 98 to
    // 102.
    gfx::Rect placed{bar.left, at.y - height / 2, bar.right, at.y - height / 2 + height};
    const gfx::Rect range = Turn(GetRange(true), vertical);
    // The edge test comes before the search for parallel bars, so a collapse takes precedence.
    // With a snap distance of 32 and a range starting at 0, y 34 gives top 32 and collapses to 0,
    // while y 35 stays free.
    if (placed.top <= range.top + snapDistance_) return Turn(gfx::Rect{placed.left, range.top, placed.right, range.top}, vertical);
    if (placed.bottom >= range.bottom - snapDistance_) {
        return Turn(gfx::Rect{placed.left, range.bottom, placed.right, range.bottom}, vertical);
    }
    for (const Child& child : ChildrenOf(GetControlWindow(), vertical)) {
        const CTileResizeBar* other = BarOf(child.window);
        if (other == nullptr || other == this || other->GetOrientation() != GetOrientation()) continue;
        const gfx::Rect& o = child.rect;
        // The comparison is strict, so with a snap distance of 32 a bar at 300 attracts a placed
        // top of 269 to 331. The first match in child order is taken, not the closest.
        if (o.bottom >= range.top && o.top <= range.bottom && OverlapAcross(o, range) &&
            std::abs(int64_t{o.top} - placed.top) < snapDistance_) {
            placed.top = o.top;
            placed.bottom = o.bottom;
            break;
        }
    }
    return Turn(placed, vertical);
}

gfx::Point CTileResizeBar::GetFarExtent() const {
    const bool vertical = GetOrientation() == kVerticalBar;
    const win::WindowHandle control = GetControlWindow();
    const gfx::Rect bar = Turn(GetRect(), vertical);
    int32_t far = Turn(win::GetClientRect(control).value_or(gfx::Rect{}), vertical).bottom;
    std::optional<int32_t> nearestTop;
    for (const Child& child : ChildrenOf(control, vertical)) {
        const CTileResizeBar* other = BarOf(child.window);
        if (other == nullptr || other == this || other->GetOrientation() != GetOrientation()) continue;
        // Only bars starting beyond this one count, and the smallest top wins. The far side of
        // that bar is returned, so for a bar at 300 to 304 within this bar's span the result is
        // 304, which PlaceAt then snaps onto 300 to 304.
        if (child.rect.top > bar.top && OverlapAcross(child.rect, bar) && (!nearestTop || child.rect.top < *nearestTop)) {
            nearestTop = child.rect.top;
            far = child.rect.bottom;
        }
    }
    return Turn(gfx::Point{bar.left + static_cast<int32_t>(bar.Width() / 2), far}, vertical);
}

bool CTileResizeBar::CheckMinSizes(const gfx::Rect& old, const gfx::Rect& now) const {
    const bool vertical = GetOrientation() == kVerticalBar;
    const int32_t least = vertical ? CPaneManager::kMinFirstColumnWidth : CPaneManager::kMinFirstRowHeight;
    const gfx::Rect n = Turn(now, vertical);
    const gfx::Rect swept = Bounds(Turn(old, vertical), n);
    for (const Child& child : ChildrenOf(GetControlWindow(), vertical)) {
        if (dynamic_cast<CTileChild*>(win::WindowObject::FromHandle(child.window)) == nullptr) continue;
        const gfx::Rect& t = child.rect;
        if (!OverlapAcross(t, swept)) continue;
        // A tile wholly inside the swept area is not measured, because AbsorbCovered will remove
        // it. Without this, no tile could be dragged over.
        if (t.left >= swept.left && t.right <= swept.right && t.top >= swept.top && t.bottom <= swept.bottom) continue;
        const int64_t kept = t.top < swept.top ? int64_t{n.bottom} - t.top : int64_t{t.bottom} - n.top;
        if (kept < least) return false;
    }
    return true;
}

void CTileResizeBar::AbsorbCovered(const gfx::Rect& swept) {
    CPaneManager* manager = GetManager();
    const win::WindowHandle control = GetControlWindow();
    const CTileChild* active = manager->GetActiveTile();
    bool activeGone = false;
    // Lying inside a rectangle does not depend on direction, so this loop uses the rectangles
    // unturned. Bars of both orientations go along with the tiles.
    for (const Child& child : ChildrenOf(control, false)) {
        const gfx::Rect& r = child.rect;
        if (child.window == GetHandle() || r.left < swept.left || r.right > swept.right || r.top < swept.top ||
            r.bottom > swept.bottom) {
            continue;
        }
        // Noted before the window is destroyed; once it is set, `active` is not read again.
        activeGone = activeGone || (active != nullptr && child.window == active->GetHandle());
        static_cast<void>(win::DestroyWindow(child.window));  // a child going with another is skipped
    }
    // The list must be rebuilt before a new active tile is chosen, so that GetFirstTile gives a
    // tile that is still there.
    manager->RebuildTileList();
    if (activeGone && manager->GetFirstTile() != nullptr) {
        static_cast<void>(manager->ActivateTile(manager->GetFirstTile()->GetHandle()));
    }
}

void CTileResizeBar::ResizeNeighbours(const gfx::Rect& old, const gfx::Rect& now) {
    const bool vertical = GetOrientation() == kVerticalBar;
    const gfx::Rect n = Turn(now, vertical);
    const gfx::Rect swept = Bounds(Turn(old, vertical), n);
    for (const Child& child : ChildrenOf(GetControlWindow(), vertical)) {
        const CTileResizeBar* bar = BarOf(child.window);
        // Parallel bars, this one included, keep their place. Bars across the direction of travel
        // are stretched like tiles so that they still meet this bar.
        if (bar != nullptr && bar->GetOrientation() == GetOrientation()) continue;
        gfx::Rect r = child.rect;
        // Touching counts as beside. Moving a bar from 200 to 300 sweeps 200 to 304: the tile at 0
        // to 200 only touches that area and becomes 0 to 300, and the one at 204 to 600 becomes
        // 304 to 600.
        if (!OverlapAcross(r, swept) || r.top > swept.bottom || r.bottom < swept.top) continue;
        if (r.top < swept.top) {
            r.bottom = n.top;
        } else {
            r.top = n.bottom;
        }
        static_cast<void>(win::MoveWindow(child.window, Turn(r, vertical)));  // a child gone meanwhile is skipped
    }
}

int32_t CTileResizeBar::MoveTo(int32_t x, int32_t y) {
    CPaneManager* manager = GetManager();
    const win::WindowHandle control = GetControlWindow();
    if (manager == nullptr || control == 0) return 0;
    // The layout before the move, recorded only when the move happens.
    CTileLayoutSnapshot before;
    before.Take(*manager);
    const gfx::Rect now = PlaceAt(x, y);
    // Both places are fixed before anything changes, since every later step measures against them.
    const gfx::Rect old = GetRect();
    if (!CheckMinSizes(old, now)) return 0;
    before.WriteTo(*manager, true);
    // Painting is held off while children are destroyed and moved one by one; the whole tree is
    // invalidated once it is on again.
    static_cast<void>(win::SendMessage(control, win::WM_SETREDRAW, 0, 0));
    // Covered children must go first, or ResizeNeighbours would find them in its own listing and
    // resize them too.
    AbsorbCovered(Bounds(old, now));
    ResizeNeighbours(old, now);
    if (now.IsEmpty()) {
        SetHidden(true);
    } else {
        static_cast<void>(win::MoveWindow(GetHandle(), now));  // our own window: it exists
    }
    if (const std::optional<gfx::Rect> client = win::GetClientRect(control)) {
        manager->OnControlResize(client->right, client->bottom);
    }
    static_cast<void>(win::SendMessage(control, win::WM_SETREDRAW, 1, 0));
    InvalidateTree(control);
    return 1;
}

void CTileResizeBar::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    static_cast<void>(win::ShowWindow(GetHandle(), !hidden));
    hidden_ = hidden;
}

void CTileResizeBar::Paint() {
    static_cast<void>(win::BeginPaint(GetHandle()));
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const std::optional<gfx::Rect> client = win::GetClientRect(GetHandle());
    if (dc == nullptr || !client || client->IsEmpty()) return;
    gfx::Device& device = dc->GetDevice();
    const gfx::Rect& r = *client;
    // Right and bottom are exclusive in a rectangle, so the last column and row are one less. The
    // dark edges are filled last and own the corners they share with the light ones.
    const int32_t right = r.right - 1;
    const int32_t bottom = r.bottom - 1;
    static_cast<void>(device.FillRect(r, kBarFace));
    // Light up the left edge and along the top; dark down the right edge and along the bottom.
    static_cast<void>(device.FillRect({r.left, r.top, r.left + 1, bottom + 1}, kBarLight));
    static_cast<void>(device.FillRect({r.left, r.top, right + 1, r.top + 1}, kBarLight));
    static_cast<void>(device.FillRect({right, r.top, right + 1, bottom + 1}, kBarDark));
    static_cast<void>(device.FillRect({r.left, bottom, right + 1, bottom + 1}, kBarDark));
}

intptr_t CTileResizeBar::WindowProc(const win::Message& message) {
    switch (message.message) {
        case win::WM_PAINT: Paint(); return 0;
        case win::WM_LBUTTONDOWN:
            press_ = win::UnpackPointParam(message.lParam);
            StartDrag();
            return 0;
        case win::WM_LBUTTONUP:
            // A click without a move changes nothing.
            if (GetTracker() != nullptr && win::UnpackPointParam(message.lParam) == press_) DropTracker();
            // Needed even when the tracker was dropped: there is then nothing to commit, but the
            // function mode still has to be restored and the lock event sent.
            EndDrag(true);
            return 0;
        case win::WM_LBUTTONDBLCLK:
            if (IsNormalFunctionMode(GetManager())) GetManager()->CollapseBar(this);
            return 0;
        default: return CTileSplitWnd::WindowProc(message);
    }
}

}  // namespace vlk
