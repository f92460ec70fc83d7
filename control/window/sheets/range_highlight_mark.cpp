/*
 * Keeps a list of rectangles for each owner and shows them by inverting device pixels. Painting
 * goes through all owners, while InvertOnSheet draws just the rectangles it is handed, which lets
 * a caller update the screen by the difference alone. Both work through a short-lived
 * CSheetInversion that switches the device to pixel coordinates and inverting, and puts its state
 * back when it goes. Since inverting twice restores a pixel, a spot covered by two rectangles in
 * one pass looks unselected.
 */
#include "control/window/sheets/range_highlight_mark.h"

#include <algorithm>

#include "control/view/canvas/device_context.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/gfx/device.h"
#include "platform/gfx/raster_op.h"

namespace vlk {

namespace gfx = plat::gfx;

CRangeHighlightMark::CRangeHighlightMark(CPaneManager* paneManager, int32_t windowId)
    : CATracker(paneManager, windowId, kKind) {
    // The mark is drawn by every paint of its sheets while it has rectangles.
    Show();
}

// An owner has at most one entry: a known owner's list is swapped in place, a new owner is
// appended and gets an empty list back. Setting an empty list keeps the entry; RemoveRects drops
// it. Neither repaints.
std::vector<CRangeHighlightMark::PaperRect> CRangeHighlightMark::SetRects(const void* owner, std::vector<PaperRect> rects) {
    for (auto& [held, list] : owners_) {
        if (held == owner) return std::exchange(list, std::move(rects));
    }
    owners_.emplace_back(owner, std::move(rects));
    return {};
}

std::vector<CRangeHighlightMark::PaperRect> CRangeHighlightMark::RemoveRects(const void* owner) {
    const auto found = std::find_if(owners_.begin(), owners_.end(), [owner](const auto& held) { return held.first == owner; });
    if (found == owners_.end()) return {};
    std::vector<PaperRect> removed = std::move(found->second);
    owners_.erase(found);
    return removed;
}

size_t CRangeHighlightMark::RectCount() const {
    size_t count = 0;
    for (const auto& held : owners_) count += held.second.size();
    return count;
}

int32_t CRangeHighlightMark::HitTest(const CTrackPos& point, TrackHit& result) {
    for (const auto& held : owners_) {
        for (const PaperRect& entry : held.second) {
            const CALayoutRect& r = entry.rect;
            // Half-open edges keep adjoining rectangles apart: one from 10 to 20 holds 10 but not
            // 20, which belongs to its neighbour.
            if (entry.paper != point.page.page || point.x < r.Left || point.x >= r.Right || point.y < r.Top ||
                point.y >= r.Bottom) {
                continue;
            }
            result = {nullptr, kHitBlock, 0};
            return 1;
        }
    }
    return 0;
}

int32_t CRangeHighlightMark::PaintOnSheet(const CTileSheet* sheet, const DeviceContext* dc, const gfx::Rect& clip) {
    if (!IsShown() || IsSuppressed() || sheet == nullptr || dc == nullptr || dc->device == nullptr) return 0;
    CSheetInversion inversion(*sheet, *dc->device, clip);
    int32_t drawn = 0;
    // One inversion object serves all owners, so the papers near the clip are collected once per
    // paint.
    for (const auto& held : owners_) drawn += inversion.Invert(held.second);
    return drawn;
}

// The stored rectangles and the shown or suppressed state are not consulted here; the caller
// decides whether the mark is on screen. If a rectangle was removed and another added, passing
// both erases the first and draws the second.
int32_t CRangeHighlightMark::InvertOnSheet(const CTileSheet* sheet, const DeviceContext& dc, const gfx::Rect& clip,
                                           std::span<const PaperRect> rects) {
    if (sheet == nullptr || dc.device == nullptr) return 0;
    CSheetInversion inversion(*sheet, *dc.device, clip);
    return inversion.Invert(rects);
}

CRangeHighlightMark::CSheetInversion::CSheetInversion(const CTileSheet& sheet, gfx::Device& device, const gfx::Rect& clip)
    // The page conversions of a sheet read its scroll state only.
    : sheet_(const_cast<CTileSheet&>(sheet)), device_(device), clip_(clip), mapping_(device.Coordinates()),
      rop_(device.Mode().rop) {
    // Only the papers the clip reaches are converted: a paper out of sight draws nothing, and
    // its place may lie far down an arrangement that is built lazily.
    if (auto* image = dynamic_cast<CVireSheet*>(&sheet_)) papersKnown_ = image->CollectPapersNear(clip, papers_);
    // The rectangles are inverted in device pixels.
    device_.Coordinates() = gfx::Mapping(mapping_.DotsPerInchX(), mapping_.DotsPerInchY());
    // The mapping and raster op were saved by the initialisers above, before either is changed.
    device_.SetRasterOp(gfx::kRopInvertDest);
}

// The device belongs to the caller and is held by reference, so it must outlive this object.
CRangeHighlightMark::CSheetInversion::~CSheetInversion() {
    device_.SetRasterOp(rop_);
    device_.Coordinates() = mapping_;
}

int32_t CRangeHighlightMark::CSheetInversion::Invert(std::span<const PaperRect> rects) {
    int32_t drawn = 0;
    for (const PaperRect& entry : rects) {
        if (entry.paper < 0 || entry.rect.Width() <= 0 || entry.rect.Height() <= 0) continue;
        // The binary search needs papers_ ascending. When the papers are not known, as for a sheet
        // that is no CVireSheet, every rectangle goes on to the conversion and is clipped
        // afterwards.
        if (papersKnown_ && !std::binary_search(papers_.begin(), papers_.end(), entry.paper)) continue;
        const DrawHint hint{0, entry.paper};
        gfx::Point a;
        gfx::Point b;
        if (sheet_.PageToDevicePoint(&hint, entry.rect.Left, entry.rect.Top, a) == 0 ||
            sheet_.PageToDevicePoint(&hint, entry.rect.Right, entry.rect.Bottom, b) == 0) {
            continue;
        }
        // The two converted corners are put in order first, because a conversion may swap them,
        // and then cut to the clip.
        const gfx::Rect box{std::max(std::min(a.x, b.x), clip_.left), std::max(std::min(a.y, b.y), clip_.top),
                            std::min(std::max(a.x, b.x), clip_.right), std::min(std::max(a.y, b.y), clip_.bottom)};
        if (box.left >= box.right || box.top >= box.bottom) continue;
        // The raster op inverts the destination, so the fill colour 0 plays no part.
        if (device_.FillRect(box, 0)) ++drawn;
    }
    return drawn;
}

}  // namespace vlk
