#include "control/window/sheets/sheet_walkers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/sheet_page_helpers.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// How deep the walk follows nested boxes; deeper nesting is not shown.
constexpr int32_t kMaxBoxDepth = 64;
// How far a moved frame's ring reaches in and out of its rectangle (document units).
constexpr int32_t kRingReach = 32;

// The thinnest top band of a frame ring, and how far the ring widens on each side, in points.
constexpr int32_t kRingMinTop = 4;
constexpr int32_t kRingWidening = 2;


// Calls visit(level, rect, walk) for each unit below the cursor, depth first, with the unit's
// rectangle moved by `offset` into sheet coordinates; a unit is entered only when its
// rectangle meets `area`. True as soon as visit answers true.
template <class Visit>
bool VisitUnits(CALayoutCommonInterface& walk, gfx::Point offset, const gfx::Rect& area, int32_t depth, Visit& visit) {
    if (depth > kMaxBoxDepth || walk.First() == 0) return false;
    do {
        CALayoutRect unit;
        if (walk.GetUnitRect(unit) == nullptr) continue;
        const gfx::Rect rect =
            gfx::Rect{unit.Left, unit.Top, unit.Right, unit.Bottom}.Normalised().Moved(offset.x, offset.y);
        if (rect.Intersect(area).IsEmpty()) continue;
        if (visit(walk.Level(), rect, walk)) return true;
        if (VisitUnits(walk, offset, area, depth + 1, visit)) return true;
    } while (walk.Next() != 0);
    return false;
}

// Walks the units of every visible paper of the sheet that meet `area` (sheet logical
// coordinates); nothing while painting is suspended. True as soon as visit answers true.
template <class Visit>
bool WalkVisibleUnits(CVireSheet& sheet, const gfx::Rect& area, Visit visit) {
    CALayoutManager* manager = sheet.GetLayoutManager();
    if (manager == nullptr || sheet.IsPaintSuspended()) return false;
    std::vector<DrawHint> papers;
    sheet.CollectVisiblePages(papers);
    for (const DrawHint& paper : papers) {
        gfx::Point offset;
        if (!sheet.PaperOffset(&paper, offset)) continue;
        std::unique_ptr<CALayoutInterface> walk = manager->CreateInterface(paper.page, 0);
        if (walk != nullptr && VisitUnits(*walk, offset, area, 0, visit)) return true;
    }
    return false;
}

}  // namespace

FrameRing WidenFrameRing(const FrameRing& ring) {
    FrameRing out{ring.outer.Normalised(), ring.inner.Normalised()};
    const int64_t top = int64_t{out.inner.top} - out.outer.top;
    if (top < kRingMinTop) {
        const int64_t half = (kRingMinTop - top + 1) / 2;
        out.outer.top = SheetClamp32(out.outer.top - half);
        out.inner.top = SheetClamp32(out.inner.top + half + 1);
    }
    out.outer = WidenRect(out.outer, kRingWidening);
    out.inner = WidenRect(out.inner, -kRingWidening);
    return out;
}

int32_t CVireSheet::HasObjectsOfKinds(const gfx::Rect* rect, const DrawHint* hint, int32_t mask) {
    gfx::Rect area;
    if (rect != nullptr && hint != nullptr) {
        PaperRectToClient(hint, rect->Normalised(), area);
    } else if (!ClientAreaLogical(area)) {
        return 0;
    }
    const auto wanted = [mask](int32_t level) {
        return (level == walk_level::kRuledLineBox && (mask & kObjectKindRuledLine) != 0) ||
               (level == walk_level::kFrame && (mask & kObjectKindFrame) != 0) ||
               (level == walk_level::kFigure && (mask & kObjectKindFigure) != 0);
    };
    return WalkVisibleUnits(*this, area, [&](int32_t level, const gfx::Rect&, CALayoutCommonInterface&) {
               return wanted(level);
           })
               ? 1
               : 0;
}

void InvalidateFrameInSheets(CVireonControl* control, int32_t frame, gfx::Point offset) {
    const CActiveTileInfo* info = GetActiveTileInfo(control);
    const CTileChild* tile = info != nullptr ? info->GetActiveTile() : nullptr;
    auto* sheet = tile != nullptr ? dynamic_cast<CVireSheet*>(tile->GetActiveSheet()) : nullptr;
    gfx::Rect client;
    if (sheet == nullptr || !sheet->ClientAreaLogical(client)) return;
    std::vector<gfx::Rect> parts;
    WalkVisibleUnits(*sheet, client, [&](int32_t level, const gfx::Rect& rect, CALayoutCommonInterface& walk) {
        if (level == walk_level::kFrame && walk.GetObjectNumber() == frame) parts.push_back(rect.Moved(offset.x, offset.y));
        return false;
    });
    for (const gfx::Rect& part : parts) {
        FrameRing ring;
        if (!sheet->LogicalToDeviceRect(WidenRect(part, kRingReach), ring.outer) ||
            !sheet->LogicalToDeviceRect(WidenRect(part, -kRingReach), ring.inner))
            continue;
        ring = WidenFrameRing(ring);
        const gfx::Rect& o = ring.outer;
        // The ring painted as its four bands; a frame too small for an inside paints whole.
        const gfx::Rect inner = ring.inner.IsEmpty() ? gfx::Rect{o.left, o.bottom, o.left, o.bottom} : ring.inner;
        const gfx::Rect bands[] = {{o.left, o.top, o.right, inner.top},
                                   {o.left, inner.bottom, o.right, o.bottom},
                                   {o.left, inner.top, inner.left, inner.bottom},
                                   {inner.right, inner.top, o.right, inner.bottom}};
        for (const gfx::Rect& band : bands) {
            if (!band.IsEmpty()) (void)sheet->Paint(nullptr, &band, 1, 1);
        }
    }
}

}  // namespace vlk
