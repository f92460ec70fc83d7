// Moving the picture of a moved frame on the window: the frame's area is scrolled within a clip
// and only what the move uncovers is painted.

#include <algorithm>
#include <memory>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {


// Moves an edge of the clip that lies on the same edge of a page one point inwards, along each
// axis the delta moves on.
void KeepOffPageEdges(gfx::Rect& clip, const std::vector<gfx::Rect>& pages, gfx::Point delta) {
    // A page edge counts only when it equals the clip edge exactly; a clip that lies inside a page
    // or reaches past it stays as it is.
    for (const gfx::Rect& page : pages) {
        // With delta (0, -5), a clip top of 100 on a page top of 100 becomes 101, while left and
        // right are left alone because nothing moves along x.
        if (delta.y != 0) {
            if (clip.top == page.top) ++clip.top;
            if (clip.bottom == page.bottom) --clip.bottom;
        }
        if (delta.x != 0) {
            if (clip.left == page.left) ++clip.left;
            if (clip.right == page.right) --clip.right;
        }
    }
}

}  // namespace

// Converts the two opposite corners separately and puts them in order afterwards, since the
// conversion may swap them. `out` is written only when both corners convert.
bool CTileSheet::PageRectToDevice(const DrawHint* hint, const gfx::Rect& rect, gfx::Rect& out) {
    gfx::Point a, b;
    if (!PageToDevicePoint(hint, rect.left, rect.top, a) || !PageToDevicePoint(hint, rect.right, rect.bottom, b)) return false;
    out = gfx::Rect{a.x, a.y, b.x, b.y}.Normalised();
    return true;
}

void CTileSheet::ScrollOnWindow(const gfx::Rect& area, gfx::Point delta, const gfx::Rect& clip, int32_t repaint,
                                int32_t stripGrowth) {
    // The caret must be off the window before the pixels move, or its image would be scrolled
    // along with the picture. It is shown again at the end only if it was shown here; without a
    // tile record it counts as not shown.
    const CActiveTileInfo* info = GetActiveTileInfo();
    const bool caretShown = info != nullptr && info->IsCaretShown();
    if (caretShown) HideSheetCaret();
    gfx::Rect uncovered;
    bool moved = false;
    // The window DC lives only for this block and is released before the strip is painted. Without
    // a DC `moved` stays false and nothing is painted.
    if (std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle())) {
        moved = dc->GetDevice().ScrollDC(delta.x, delta.y, area, clip, &uncovered);
        if (const CVireonControl* control = GetControl()) {
            (void)dc->GetDevice().SelectPalette(control->GetControlPalette());
            (void)dc->GetDevice().RealizePalette();
        }
    }
    if (moved && !uncovered.IsEmpty()) {
        // Widens the strip upwards and downwards only; both `ScrollFrameArea` methods pass a
        // growth of 0.
        uncovered.top -= stripGrowth;
        uncovered.bottom += stripGrowth;
        (void)win::InvalidateRect(GetHandle(), &uncovered);
        // The strip has just been invalidated, so it belongs to the update region repainted here.
        // The later validation takes it out of that region again, so that the next paint message
        // does not draw it a second time.
        if (repaint != 0) (void)RepaintUpdateRegion();
        (void)Paint(nullptr, &uncovered, 1, 1);
        (void)win::ValidateRect(GetHandle(), &uncovered);
    }
    if (caretShown) ShowSheetCaret();
}

void CTileSheet::ScrollFrameArea(const DrawHint* hint, const gfx::Rect& rect, gfx::Size delta, const gfx::Rect* clip,
                                 int32_t repaint) {
    gfx::Rect area, limit, client;
    gfx::Point origin, moved;
    // The step is the difference of two converted points, so the page's own offset cancels out: an
    // origin at (40, 60) and a moved point at (40, 45) give (0, -15).
    if (!PageRectToDevice(hint, rect, area) || !PageToDevicePoint(hint, 0, 0, origin) ||
        !PageToDevicePoint(hint, delta.width, delta.height, moved) || !ClientAreaDevice(client))
        return;
    if (clip != nullptr && !PageRectToDevice(hint, *clip, limit)) return;
    ScrollOnWindow(area, {moved.x - origin.x, moved.y - origin.y}, clip != nullptr ? limit : client, repaint, 0);
}

void CVireSheet::ScrollFrameArea(const DrawHint* hint, const gfx::Rect& rect, gfx::Size delta, const gfx::Rect* clip,
                                 int32_t repaint) {
    // The move ends in painting the uncovered strip, so nothing is moved while painting is
    // suspended.
    if (IsPaintSuspended()) return;
    gfx::Rect sheetRect, area;
    gfx::Size shift;
    PaperRectToClient(hint, rect, sheetRect);
    // Rectangles go from paper to sheet units and then to device points, while the delta is
    // converted as a size, because an offset must not be added to it.
    if (!LogicalToDeviceRect(sheetRect, area) || !LogicalToDeviceSize(delta, shift)) return;
    const gfx::Point step{shift.width, shift.height};
    gfx::Rect limit;
    if (clip != nullptr) {
        gfx::Rect clipSheet;
        PaperRectToClient(hint, clip->Normalised(), clipSheet);
        if (!LogicalToDeviceRect(clipSheet, limit)) return;
        std::vector<gfx::Rect> pages;
        const int32_t paper = hint != nullptr ? hint->page : GetCurrentPageIndex();
        // The page rectangles take the same two conversions as the clip, because
        // `KeepOffPageEdges` compares device edges for equality. A page that does not convert is
        // left out.
        for (const gfx::Rect& page : PaperPageRects(paper)) {
            gfx::Rect onSheet, device;
            PaperRectToClient(hint, page, onSheet);
            if (LogicalToDeviceRect(onSheet, device)) pages.push_back(device);
        }
        KeepOffPageEdges(limit, pages, step);
    } else {
        CPageArrangement* arrangement = GetPageArrangement();
        CALayoutRect paperRect;
        CALayoutPoint body;
        const int32_t paper = hint != nullptr ? hint->page : GetCurrentPageIndex();
        if (arrangement == nullptr || !arrangement->GetPaperRect(paper, paperRect, body) ||
            !LogicalToDeviceRect({paperRect.Left, paperRect.Top, paperRect.Right, paperRect.Bottom}, limit))
            return;
        // Without a clip the paper itself is the limit, less its first column and row: a paper
        // starting at (10, 20) scrolls from (11, 21).
        ++limit.left;
        ++limit.top;
    }
    ScrollOnWindow(area, step, limit, repaint, 0);
}

std::vector<gfx::Rect> CVireSheet::PaperPageRects(int32_t paper) {
    std::vector<gfx::Rect> pages;
    CALayoutManager* manager = GetLayoutManager();
    if (manager == nullptr) return pages;
    std::unique_ptr<CALayoutInterface> walk = manager->CreateInterface(paper, 0);
    const int32_t count = manager->GetPaperPageCount(paper);
    if (walk == nullptr || walk->First() == 0) return pages;
    // `First` already stands on a unit, so that one is examined before `Next` is called. The walk
    // ends as soon as the paper's page count is reached, or earlier when no units are left.
    do {
        CALayoutRect page;
        if (walk->Level() == walk_level::kPage && walk->GetUnitRect(page) != nullptr)
            pages.push_back(gfx::Rect{page.Left, page.Top, page.Right, page.Bottom}.Normalised());
    } while (static_cast<int32_t>(pages.size()) < count && walk->Next() != 0);
    return pages;
}

}  // namespace vlk
