/*
 * Scrolls a sheet so that a page or a rectangle can be seen: a page brought to the top, a hidden
 * rectangle to the middle, or a rectangle moved clear of an obstacle on the screen. The page or
 * rectangle is turned into device pixels, compared with where it should be, and the difference
 * goes to ScrollSheetBy, which adds it to the sheet's current origin. No state is kept between
 * calls, so each answer depends on the scale and origin at that moment. A result of 0 means that
 * nothing was scrolled.
 */
#include "control/window/sheets/view_positioning.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/util/saturate.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

using plat::gfx::Point;
using plat::gfx::Rect;

// GetPageStartOffset's value for a page without a place on the draft; ShowPageOnDraft tests for it
// before converting.
constexpr int32_t kNoDraftPosition = 0x7FFFFFFF;

// Shared edges count as inside, so a rectangle that exactly fills the outer one needs no scroll.
bool ContainsRect(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The edges are added in 64 bits, as two large coordinates would overflow 32. Odd sums lose the
// half: 100 and 301 give 200.
Point CentreOf(const Rect& rect) {
    return {plat::SaturateInt32((int64_t{rect.left} + rect.right) / 2),
            plat::SaturateInt32((int64_t{rect.top} + rect.bottom) / 2)};
}

void ScrollSheetBy(CTileSheet& sheet, int64_t dx, int64_t dy) {
    const Point origin = sheet.GetOrigin();
    sheet.ScrollTo(plat::SaturateInt32(origin.x + dx), plat::SaturateInt32(origin.y + dy), 1);
}

int32_t ShowPageOnPrintImage(CALayoutManager& manager, CVireSheet& sheet, int32_t page) {
    CALayoutRect body;
    if (!manager.GetBodyRect(page, manager.GetPageStyle(page), body)) return 0;
    const DrawHint hint{0, manager.PageToPaper(page)};
    Point corner;
    if (sheet.PageToDevicePoint(&hint, plat::SaturateInt32(int64_t{body.Left} - kPageTopMargin),
                                plat::SaturateInt32(int64_t{body.Top} - kPageTopMargin), corner) == 0) {
        return 0;
    }
    // The corner is relative to the client area, so scrolling by it brings that point to the top
    // left: origin 500 and corner 120 give 620, if the scroll range reaches that far.
    ScrollSheetBy(sheet, corner.x, corner.y);
    return 1;
}

int32_t ShowPageOnDraft(CALayoutManager& manager, CADSheetBase& sheet, int32_t page) {
    const int32_t top = manager.GetPageStartOffset(page, 0);
    Point device;
    if (top == kNoDraftPosition || sheet.PageToDevicePoint(nullptr, 0, top, device) == 0) return 0;
    // A draft moves only down or up; the horizontal position is kept.
    ScrollSheetBy(sheet, 0, device.y);
    return 1;
}

// A part of the sheet beside the obstacle and the scroll that centres the rectangle in it.
struct ClearRegion {
    Rect region;
    Point offset;
};

}  // namespace

// The kind of pane decides how the page's top is found. A null pane fails both casts and gives 0,
// like a pane of another kind.
int32_t ShowPageAtTop(CVireonControl& control, CTilePane* pane, int32_t page) {
    CALayoutManager* manager = GetLayoutManager(control);
    if (manager == nullptr || page < 0) return 0;
    if (auto* print = dynamic_cast<CVireSheet*>(pane)) return ShowPageOnPrintImage(*manager, *print, page);
    if (auto* draft = dynamic_cast<CADSheetBase*>(pane)) return ShowPageOnDraft(*manager, *draft, page);
    return 0;
}

// The rectangle is in client coordinates. One that is only partly hidden is centred too: in a
// client area 600 high, a rectangle from 700 to 800 scrolls down by 750 - 300 = 450.
int32_t CentreRectIfHidden(CTilePane* pane, const Rect& rect) {
    auto* sheet = dynamic_cast<CTileSheet*>(pane);
    if (sheet == nullptr) return 0;
    const std::optional<Rect> client = plat::win::GetClientRect(sheet->GetHandle());
    if (!client || ContainsRect(*client, rect)) return 1;
    const Point want = CentreOf(rect);
    const Point centre = CentreOf(*client);
    ScrollSheetBy(*sheet, int64_t{want.x} - centre.x, int64_t{want.y} - centre.y);
    return 1;
}

// The obstacle is in screen coordinates and the rectangle in those of the page. Tries the free
// parts of the sheet around the obstacle and takes the one that needs the least scrolling.
int32_t ScrollClearOfObstacle(const Rect& obstacle, CTileSheet& sheet, const Rect& rect, int32_t page) {
    const std::optional<Rect> window = plat::win::GetWindowRect(sheet.GetHandle());
    CVireonControl* control = sheet.GetControl();
    CALayoutManager* manager = control != nullptr ? GetLayoutManager(*control) : nullptr;
    if (!window || manager == nullptr) return 0;
    const Rect& s = *window;
    // Above, below, left and right of the obstacle, each across the sheet's full width or height,
    // so they overlap at the corners. An obstacle that covers one side leaves that candidate
    // empty, and one wholly outside leaves a candidate equal to the whole sheet.
    const std::array<Rect, 4> candidates = {
        Rect{s.left, s.top, s.right, std::min(s.bottom, obstacle.top)},
        Rect{s.left, std::max(s.top, obstacle.bottom), s.right, s.bottom},
        Rect{s.left, s.top, std::min(s.right, obstacle.left), s.bottom},
        Rect{std::max(s.left, obstacle.right), s.top, s.right, s.bottom},
    };

    // The rectangle on the screen, cut to the sheet's size.
    const DrawHint hint{0, manager->PageToPaper(page)};
    Point a;
    Point b;
    if (sheet.PageToDevicePoint(&hint, rect.left, rect.top, a) == 0 ||
        sheet.PageToDevicePoint(&hint, rect.right, rect.bottom, b) == 0) {
        return 0;
    }
    const Rect client = Rect{a.x, a.y, b.x, b.y}.Normalised();
    const std::optional<Point> screen = plat::win::ClientToScreen(sheet.GetHandle(), {client.left, client.top});
    if (!screen) return 0;
    const Rect target{screen->x, screen->y,
                      plat::SaturateInt32(screen->x + std::min<int64_t>(client.Width(), s.Width())),
                      plat::SaturateInt32(screen->y + std::min<int64_t>(client.Height(), s.Height()))};

    // A rectangle that already lies in a free part stays put and counts as success.
    for (const Rect& region : candidates) {
        if (!region.IsEmpty() && ContainsRect(region, target)) return 1;
    }
    const Point origin = sheet.GetOrigin();
    const Point targetCentre = CentreOf(target);
    std::vector<ClearRegion> regions;
    for (const Rect& region : candidates) {
        if (region.IsEmpty()) continue;
        const Point regionCentre = CentreOf(region);
        // Raising the origin moves the content the other way, so the target's centre less the
        // region's is added: centres 400 and 150 with origin 1000 ask for 1250. If ClampScroll
        // stops at 1100, the offset is 100, and the tests below judge the place really reached.
        const Point wanted = sheet.ClampScroll(plat::SaturateInt32(int64_t{origin.x} + targetCentre.x - regionCentre.x),
                                               plat::SaturateInt32(int64_t{origin.y} + targetCentre.y - regionCentre.y));
        regions.push_back({region, {wanted.x - origin.x, wanted.y - origin.y}});
    }
    // The rectangle after a region's scroll, against the region.
    const auto moved = [&](const ClearRegion& r) { return target.Moved(-int64_t{r.offset.x}, -int64_t{r.offset.y}); };
    const auto movement = [](const ClearRegion& r) { return std::abs(int64_t{r.offset.x}) + std::abs(int64_t{r.offset.y}); };
    // Points into regions, which must not grow from here on.
    const ClearRegion* best = nullptr;
    for (const ClearRegion& r : regions) {
        // The strict comparison keeps the earlier candidate when two need equal movement.
        if (ContainsRect(r.region, moved(r)) && (best == nullptr || movement(r) < movement(*best))) best = &r;
    }
    if (best == nullptr) {
        // A region that covers the rectangle's middle: beside it across, within it along.
        for (const ClearRegion& r : regions) {
            const Rect m = moved(r);
            const bool across = m.left < r.region.right && r.region.left < m.right;
            // Holds when the rectangle sticks out of the region at top and bottom: 500 high,
            // centred in a region of 300, it overhangs by 100 at each end and fills the region's
            // height. Across, any overlap is enough.
            const bool middle = m.top < r.region.top && r.region.bottom < m.bottom;
            if (across && middle && (best == nullptr || movement(r) < movement(*best))) best = &r;
        }
    }
    if (best == nullptr) return 0;
    ScrollSheetBy(sheet, best->offset.x, best->offset.y);
    return 1;
}

}  // namespace vlk
