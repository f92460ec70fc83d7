/*
 * Implements the trackers behind split lines and resize bars on top of CLineTracker, which holds
 * the line's position and visibility. A split tracker lays its overlays in Start, keeps the line
 * to the rectangle of its current tile while it is moved or switched, and in Commit removes the
 * overlays, snaps the position and asks the pane manager to split. The tile and overlays are
 * remembered by window handle, so one that has been destroyed is noticed when looked up. The bar
 * tracker needs no overlays and passes the final position to the manager.
 */
#include "control/window/tiles/split_trackers.h"

#include <cstdlib>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/split_overlays.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_resize_bar.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

// The message the host is asked to show when a split is refused, and its button set.
constexpr uint32_t kSplitRefusedMessage = 0x1010C1C;
constexpr int32_t kSplitRefusedButtons = 1;
// How close to the line a point hits it.
constexpr int32_t kHitSlack = 2;

// Switches a window's drawing off for a scope.
class RedrawOff {
public:
    explicit RedrawOff(win::WindowHandle window) : window_(window) {
        static_cast<void>(win::SendMessage(window_, win::WM_SETREDRAW, 0, 0));
    }
    // Switching drawing on again repaints nothing by itself, so code that changed the layout must
    // invalidate as well.
    ~RedrawOff() { static_cast<void>(win::SendMessage(window_, win::WM_SETREDRAW, 1, 0)); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    win::WindowHandle window_;
};

}  // namespace

void AskSplitRefused(CVireonControl& control) {
    static_cast<void>(control.FireInquireInstruction(kSplitRefusedMessage, kSplitRefusedButtons));
}

CSplitTracker::CSplitTracker(int32_t orientation, CPaneManager& manager, CTileChild& tile, int32_t mode)
    : orientation_(orientation), manager_(manager), tile_(tile.GetHandle()), mode_(mode) {}

// Null once the tile's window is gone, or when the handle no longer belongs to a tile; callers
// must test for it.
CTileChild* CSplitTracker::GetTile() const {
    return dynamic_cast<CTileChild*>(win::WindowObject::FromHandle(tile_));
}

CSplitTracker::~CSplitTracker() {
    // The line is drawn on the wrapper window, so it has to be taken off before that window is
    // destroyed.
    Hide();
    DeleteOverlays();
}

win::WindowHandle CSplitTracker::ControlWindow() const {
    return manager_.GetControl() != nullptr ? manager_.GetControl()->GetWindow() : 0;
}

int32_t CSplitTracker::Start() {
    CVireonControl* control = manager_.GetControl();
    const win::WindowHandle window = ControlWindow();
    if (control == nullptr || window == 0) return 0;
    {
        const RedrawOff quiet(window);
        const CSplitWrapper* wrapper = CSplitWrapper::Create(window);
        // Made second and brought to the top in turn, so it lies above the wrapper and receives
        // the mouse.
        const CSplitAbsorber* absorber = CSplitAbsorber::Create(*control);
        wrapper_ = wrapper != nullptr ? wrapper->GetHandle() : 0;
        absorber_ = absorber != nullptr ? absorber->GetHandle() : 0;
    }
    // One overlay without the other is no use, so whichever was made is removed again.
    if (wrapper_ == 0 || absorber_ == 0) {
        DeleteOverlays();
        return 0;
    }
    SetWindow(wrapper_);
    gfx::Point a;
    gfx::Point b;
    GetEnds(a, b);
    return Begin(kLineWidth, orientation_ == kVerticalLine ? kFollowX : kFollowY, a, b, GetClip());
}

void CSplitTracker::DeleteOverlays() {
    // Commit and the destructor both come here; the second call finds zero handles and leaves the
    // control's drawing state alone.
    if (wrapper_ == 0 && absorber_ == 0) return;
    const RedrawOff quiet(ControlWindow());
    // A window gone already (with another) is skipped.
    if (dynamic_cast<CSplitWrapper*>(win::WindowObject::FromHandle(wrapper_)) != nullptr) {
        static_cast<void>(win::DestroyWindow(wrapper_));
    }
    if (dynamic_cast<CSplitAbsorber*>(win::WindowObject::FromHandle(absorber_)) != nullptr) {
        static_cast<void>(win::DestroyWindow(absorber_));
    }
    wrapper_ = 0;
    absorber_ = 0;
}

gfx::Rect CSplitTracker::GetClip() const {
    // A tile is a child of the control with no frame: its client area is its window rectangle.
    return win::GetWindowRect(tile_).value_or(gfx::Rect{});
}

// The line spans the tile along its length. The coordinate it moves along is left 0 here, and
// HitTest takes that one from the tracker's position.
void CSplitTracker::GetEnds(gfx::Point& a, gfx::Point& b) const {
    const gfx::Rect tile = GetClip();
    if (orientation_ == kVerticalLine) {
        a = {0, tile.top};
        b = {0, tile.bottom};
    } else {
        a = {tile.left, 0};
        b = {tile.right, 0};
    }
}

void CSplitTracker::MoveTo(int32_t x, int32_t y) {
    // A move that ends at the same place after limiting is dropped, which spares erasing and
    // redrawing the line.
    if (IsShown() && Constrain({x, y}) == GetPosition()) return;
    // A hidden line just records its place; this is how a split operation sets the centre before
    // Show.
    if (!IsShown()) {
        SetPosition(Constrain({x, y}));
        return;
    }
    CLineTracker::MoveTo(x, y);
}

void CSplitTracker::Show() {
    // Pending painting goes first, so that it does not paint over the line.
    static_cast<void>(win::UpdateWindow(ControlWindow()));
    CLineTracker::Show();
}

void CSplitTracker::Hide() {
    static_cast<void>(win::UpdateWindow(ControlWindow()));
    CLineTracker::Hide();
}

bool CSplitTracker::HitTest(int32_t x, int32_t y) const {
    const gfx::Rect clip = GetClip();
    const gfx::Point at = GetPosition();
    // The band is half-open: a vertical line at x = 100 is hit from 98 to 101.
    const gfx::Rect band = orientation_ == kVerticalLine
                               ? gfx::Rect{at.x - kHitSlack, clip.top, at.x + kHitSlack, clip.bottom}
                               : gfx::Rect{clip.left, at.y - kHitSlack, clip.right, at.y + kHitSlack};
    return x >= band.left && x < band.right && y >= band.top && y < band.bottom;
}

void CSplitTracker::SwitchTile(CTileChild& tile, int32_t x, int32_t y) {
    if (tile.GetHandle() == tile_) {
        MoveTo(x, y);
        tileChanged_ = false;
        return;
    }
    // The old line is removed while its ends still apply. tile_ must change next, since GetEnds
    // and GetClip read it. The line ends up shown even if it was hidden before.
    Hide();
    tile_ = tile.GetHandle();
    gfx::Point a;
    gfx::Point b;
    GetEnds(a, b);
    SetGeometry(a, b, GetClip());
    SetPosition(Constrain({x, y}));
    Show();
    tileChanged_ = true;
}

void CSplitTracker::SwitchTileHere(CTileChild& tile) { SwitchTile(tile, GetPosition().x, GetPosition().y); }

// Turns the line's coordinate into the place to split at, or sets `cancel` when a mouse drag ended
// too near an edge to count.
int32_t CSplitTracker::Snap(int32_t at, bool& cancel) const {
    const bool vertical = orientation_ == kVerticalLine;
    const gfx::Rect tile = GetClip();
    const int32_t start = vertical ? tile.left : tile.top;
    const int32_t end = vertical ? tile.right : tile.bottom;
    const int32_t least = vertical ? CPaneManager::kMinFirstColumnWidth : CPaneManager::kMinFirstRowHeight;
    cancel = false;
    // Outside mouse mode the line is just kept a minimum from both edges and `cancel` stays false.
    // With a tile from 100 to 500 and a minimum of 30, 110 becomes 130 and 490 becomes 470. In a
    // tile too small for both minimums the first test wins.
    if (mode_ != kMouseMode) {
        if (at < start + least) return start + least;
        if (at > end - least) return end - least;
        return at;
    }
    // The inner edge of the ruler beside the tile's far edge (where the split box stands).
    const win::WindowHandle ruler = win::GetDlgItem(tile_, vertical ? kPaneRightRuler : kPaneBottomRuler);
    const std::optional<gfx::Rect> rulerClient = ruler != 0 ? win::GetClientRect(ruler) : std::nullopt;
    // Without a ruler the inner edge is the tile's end.
    const int32_t inner =
        end - (rulerClient ? static_cast<int32_t>(vertical ? rulerClient->Width() : rulerClient->Height()) : 0);
    // The tests run from low to high, each relying on the ones before. Suppose a tile from 0 to
    // 1000, a snap of 10, a minimum of 50 and a ruler of 20, so inner is 980: -15 gives 0, 5
    // cancels, 30 becomes 50, 400 stays, 960 becomes 950, 975 cancels and 995 gives 1000.
    if (at < start - kEdgeSnap) return start;
    if (at < start + kEdgeSnap) {
        cancel = true;
        return start;
    }
    if (at < start + least) return start + least;
    if (at < end - least) return at;
    if (at < inner - kEdgeSnap) return end - least;
    cancel = at < inner + kEdgeSnap;
    return end;
}

void CSplitTracker::Commit(int32_t x, int32_t y) {
    CVireonControl* control = manager_.GetControl();
    const win::WindowHandle window = ControlWindow();
    // Cleared first, so that GetNewTile cannot report a tile from an earlier commit when this one
    // fails.
    newTile_ = nullptr;
    if (control == nullptr || window == 0) return;
    bool cancel = false;
    {
        const RedrawOff quiet(window);
        DeleteOverlays();
        const bool vertical = orientation_ == kVerticalLine;
        const int32_t at = Snap(vertical ? x : y, cancel);
        if (!cancel) {
            // A tile gone meanwhile is not split (and the split is refused).
            CTileChild* tile = GetTile();
            // The snapped value replaces the coordinate across the line; the other is passed on as
            // it came.
            newTile_ = vertical ? manager_.SplitTileAtX(tile, at, y) : manager_.SplitTileAtY(tile, x, at);
        }
    }
    // A cancelled drag is not a refusal, so the host is not asked to show anything.
    if (cancel) return;
    if (newTile_ != nullptr) {
        // A split rearranges child windows, so the whole tree is invalidated, and the update below
        // paints at once.
        InvalidateTree(window);
    } else {
        AskSplitRefused(*control);
    }
    static_cast<void>(win::UpdateWindow(window));
}

// Holds a reference, so the bar must outlive the tracker.
CBarTracker::CBarTracker(CTileResizeBar& bar) : bar_(bar) {}

int32_t CBarTracker::Start() {
    const win::WindowHandle control = bar_.GetControlWindow();
    const std::optional<gfx::Rect> rect = win::GetWindowRect(bar_.GetHandle());
    if (control == 0 || !rect) return 0;
    // Here the line is drawn straight on the control's window. It takes its length from the bar's
    // rectangle and its limits from the bar's range.
    SetWindow(control);
    const bool vertical = bar_.GetOrientation() == CTileResizeBar::kVerticalBar;
    const gfx::Point a = vertical ? gfx::Point{0, rect->top} : gfx::Point{rect->left, 0};
    const gfx::Point b = vertical ? gfx::Point{0, rect->bottom} : gfx::Point{rect->right, 0};
    return Begin(CSplitTracker::kLineWidth, vertical ? kFollowX : kFollowY, a, b, bar_.GetRange(false));
}

void CBarTracker::Commit(int32_t x, int32_t y) {
    // Without a manager the drag ends with no change.
    if (CPaneManager* manager = bar_.GetManager()) static_cast<void>(manager->MoveBar(&bar_, x, y));
}

}  // namespace vlk
