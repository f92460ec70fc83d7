// The ranges' reverse highlight on the panes: the engine's rectangles go to the feedback mark
// of kind 6, which inverts where rectangles came or went (or has those papers repainted while
// it cannot draw).
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "control/view/canvas/device_context.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/range_highlight_mark.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_view_site.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

using PaperRect = CRangeHighlightMark::PaperRect;

auto KeyOf(const PaperRect& r) { return std::tuple(r.paper, r.rect.Left, r.rect.Top, r.rect.Right, r.rect.Bottom); }

// The rectangles of one list that the other does not hold.
std::vector<PaperRect> ChangedRects(std::vector<PaperRect> a, std::vector<PaperRect> b) {
    const auto less = [](const PaperRect& x, const PaperRect& y) { return KeyOf(x) < KeyOf(y); };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    std::vector<PaperRect> changed;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(changed), less);
    return changed;
}

// The rectangles gathered into one bounding rectangle per paper (a large selection repaints its
// papers once each, not line by line).
std::map<int32_t, CALayoutRect> BoundingAreas(std::span<const PaperRect> rects) {
    std::map<int32_t, CALayoutRect> areas;
    for (const PaperRect& r : rects) {
        if (r.paper < 0) continue;
        const auto [at, added] = areas.try_emplace(r.paper, r.rect);
        if (added) continue;
        CALayoutRect& area = at->second;
        area = {std::min(area.Left, r.rect.Left), std::min(area.Top, r.rect.Top), std::max(area.Right, r.rect.Right),
                std::max(area.Bottom, r.rect.Bottom)};
    }
    return areas;
}

// The mark of the control's list; made when asked to and there is none.
CRangeHighlightMark* HighlightMark(CVireonControl& control, CPaneManager* manager, bool make) {
    CATrackerList* marks = GetTrackerList(&control);
    if (marks == nullptr) return nullptr;
    if (auto* mark = dynamic_cast<CRangeHighlightMark*>(marks->FindKind(CRangeHighlightMark::kKind))) return mark;
    if (!make) return nullptr;
    try {
        return dynamic_cast<CRangeHighlightMark*>(marks->Adopt(std::make_unique<CRangeHighlightMark>(manager, kPaneImageSheet)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void CPaneViewSite::ShowRangeHighlight(const void* owner, std::span<const CHighlightRect> rects, bool redraw) {
    CRangeHighlightMark* mark = HighlightMark(control_, Manager(), true);
    if (mark == nullptr) return;
    std::vector<PaperRect> next;
    next.reserve(rects.size());
    for (const CHighlightRect& rect : rects) next.push_back({PaperOfPage(rect.Page), rect.Rect});
    std::vector<PaperRect> before = mark->SetRects(owner, next);
    // Only where the highlight changed: a rectangle kept draws the same.
    if (redraw) ShowHighlightChange(*mark, ChangedRects(std::move(before), std::move(next)));
}

void CPaneViewSite::RemoveRangeHighlight(const void* owner) {
    CRangeHighlightMark* mark = HighlightMark(control_, Manager(), false);
    if (mark != nullptr) ShowHighlightChange(*mark, mark->RemoveRects(owner));
}

void CPaneViewSite::ShowHighlightChange(CRangeHighlightMark& mark, std::span<const PaperRect> changed) {
    if (changed.empty()) return;
    if (mark.IsShown() && !mark.IsSuppressed()) {
        for (CTileSheet* sheet : PaperSheets()) {
            // The mark shows on the sheets of its identifier alone (the print image's).
            if (plat::win::GetDlgCtrlID(sheet->GetHandle()) != mark.GetWindowId()) continue;
            const std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(sheet->GetHandle());
            const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(sheet->GetHandle());
            if (dc == nullptr || !client) continue;
            static_cast<void>(mark.InvertOnSheet(sheet, DeviceContext{&dc->GetDevice(), dc->GetSurface()}, *client, changed));
        }
        return;
    }
    for (const auto& [paper, area] : BoundingAreas(changed)) InvalidatePaper(paper, &area);
}

}  // namespace vlk
