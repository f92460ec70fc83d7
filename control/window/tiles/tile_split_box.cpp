/*
 * Draws a ruler's split box and turns mouse actions on it into splits of the tile. A press goes to
 * the base class, which runs the drag with the tracker made here; a double click splits at once
 * through the tile's centre. The orientation picks the cursor, the tracker, the split direction
 * and the groove, and these have to agree. PlaceSplitBox is the way in for rulers: it finds the
 * box by its control id among the ruler's children, so no pointer to it is kept.
 */
#include "control/window/tiles/tile_split_box.h"

#include <new>
#include <optional>

#include "control/window/sheets/ruler_pixels.h"
#include "control/window/sheets/tile_pane.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/split_trackers.h"
#include "control/window/tiles/tile_child.h"
#include "platform/gfx/device.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

// The groove across the middle of the box.
constexpr int32_t kGrooveLength = 9;

}  // namespace

// The ruler and the tile are held by reference and not owned, so both must outlive the box.
CTileSplitBox::CTileSplitBox(int32_t orientation, CPaneManager& manager, CTilePane& ruler, CTileChild& tile)
    : CTileSplitWnd(orientation, &manager), ruler_(ruler), tile_(tile) {}

int32_t CTileSplitBox::Create(const gfx::Rect& rect) {
    const std::u16string_view windowClass = GetOrientation() == kRightRulerBox ? kVerticalClass : kHorizontalClass;
    return CreateWindowObject(windowClass, win::kStyleChild | win::kStyleVisible, rect, ruler_.GetHandle(), kBoxId) ? 1
                                                                                                                    : 0;
}

uint32_t CTileSplitBox::SplitCursorId() const {
    return GetOrientation() == kRightRulerBox ? kUpDownCursor : kSidewaysCursor;
}

// Null when the tracker refuses to start, which makes StartDrag call the drag off. The manager is
// dereferenced unchecked because StartDrag has tested it before calling.
std::unique_ptr<CLineTracker> CTileSplitBox::CreateTracker() {
    CPaneManager& manager = *GetManager();
    std::unique_ptr<CSplitTracker> tracker;
    // The bottom ruler's box pulls out a vertical line and so takes the CVSplitTracker; the right
    // ruler's box takes the horizontal one.
    if (GetOrientation() == kBottomRulerBox) {
        tracker = std::make_unique<CVSplitTracker>(manager, tile_, CSplitTracker::kMouseMode);
    } else {
        tracker = std::make_unique<CHSplitTracker>(manager, tile_, CSplitTracker::kMouseMode);
    }
    if (tracker->Start() == 0) return nullptr;
    return tracker;
}

void CTileSplitBox::SplitAtCentre() {
    CPaneManager& manager = *GetManager();
    const std::optional<gfx::Rect> rect = win::GetWindowRect(tile_.GetHandle());
    // The control is checked before the split is tried, because a refusal has to be reported to
    // it.
    if (!rect || manager.GetControl() == nullptr) return;
    // The centre is in the same coordinates as the tile's rectangle, so its left and top are
    // added: a tile from (100, 40) to (500, 340) is split at (300, 190).
    const int32_t x = rect->left + static_cast<int32_t>(rect->Width() / 2);
    const int32_t y = rect->top + static_cast<int32_t>(rect->Height() / 2);
    CTileChild* made = GetOrientation() == kRightRulerBox ? manager.SplitTileAtY(&tile_, x, y)
                                                          : manager.SplitTileAtX(&tile_, x, y);
    if (made == nullptr) AskSplitRefused(*manager.GetControl());
}

void CTileSplitBox::Paint() {
    static_cast<void>(win::BeginPaint(GetHandle()));
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const std::optional<gfx::Rect> client = win::GetClientRect(GetHandle());
    if (dc == nullptr || !client || client->IsEmpty()) return;
    gfx::Device& device = dc->GetDevice();
    const gfx::Rect& r = *client;
    const RulerColours colours = SystemRulerColours();
    // A raised box: dark frame, shadow inside along the bottom and right, highlight along the
    // top and left.
    static_cast<void>(device.FillRect(r, colours.darkShadow));
    // Filling the whole box dark and then the inside with the face colour leaves a one-pixel
    // frame. The highlight lines below end one pixel before the shadow lines do, which leaves the
    // shared corners to the shadow.
    static_cast<void>(device.FillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, colours.face));
    FillLine(device, {r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, colours.shadow);
    FillLine(device, {r.right - 2, r.top + 1}, {r.right - 2, r.bottom - 2}, colours.shadow);
    FillLine(device, {r.left + 1, r.top + 1}, {r.right - 3, r.top + 1}, colours.highlight);
    FillLine(device, {r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 3}, colours.highlight);
    // The groove: across the middle of the right ruler's box, down the middle of the bottom's.
    const int32_t midX = r.left + static_cast<int32_t>(r.Width() / 2);
    const int32_t midY = r.top + static_cast<int32_t>(r.Height() / 2);
    if (GetOrientation() == kRightRulerBox) {
        // Half the length is taken off the middle: in a box 17 pixels wide midX is 8, so the dark
        // line runs from 4 to 12. The highlight is shifted one pixel right and down, from 5 to 13,
        // which makes the groove look sunken.
        const int32_t from = midX - kGrooveLength / 2;
        FillLine(device, {from, midY}, {from + kGrooveLength - 1, midY}, colours.darkShadow);
        FillLine(device, {from + 1, midY + 1}, {from + kGrooveLength, midY + 1}, colours.highlight);
    } else {
        const int32_t from = midY - kGrooveLength / 2;
        FillLine(device, {midX, from}, {midX, from + kGrooveLength - 1}, colours.darkShadow);
        FillLine(device, {midX + 1, from + 1}, {midX + 1, from + kGrooveLength}, colours.highlight);
    }
}

intptr_t CTileSplitBox::WindowProc(const win::Message& message) {
    switch (message.message) {
        case win::WM_PAINT: Paint(); return 0;
        case win::WM_LBUTTONDBLCLK:
            // The first click of the pair has already gone through the base class's drag, so the
            // mode must be back to normal before a split is made.
            if (IsNormalFunctionMode(GetManager())) SplitAtCentre();
            return 0;
        default: return CTileSplitWnd::WindowProc(message);
    }
}

void PlaceSplitBox(CTilePane& ruler, int32_t orientation, const gfx::Rect& rect) {
    // A ruler without a window has no box to look for.
    const win::WindowHandle existing = ruler.GetHandle() != 0 ? win::GetDlgItem(ruler.GetHandle(), CTileSplitBox::kBoxId) : 0;
    if (rect.IsEmpty()) {
        if (existing != 0) static_cast<void>(win::DestroyWindow(existing));
        return;
    }
    if (existing != 0) {
        // An existing box keeps the orientation and tile it was made with; `orientation` matters
        // only when a box is made.
        static_cast<void>(win::MoveWindow(existing, rect));  // moving repaints it
        return;
    }
    CPaneManager* manager = GetPaneManager(ruler.GetControl());
    CTileChild* tile = ruler.GetTile();
    if (manager == nullptr || tile == nullptr) return;
    // Ours until its window exists (also when making it throws); from then on the window's.
    std::unique_ptr<CTileSplitBox> box(new (std::nothrow) CTileSplitBox(orientation, *manager, ruler, *tile));
    // Released only once the window exists, because OnFinalRelease then deletes the object.
    // Keeping it here as well would delete it twice.
    if (box != nullptr && box->Create(rect) == 1) static_cast<void>(box.release());
}

}  // namespace vlk
