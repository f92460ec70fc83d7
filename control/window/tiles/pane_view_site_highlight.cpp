// The ranges' reverse highlight on the panes: the engine's rectangles go to the feedback mark
// of kind 6, and the papers where rectangles came or went are repainted.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "control/view/feedback/tracker_list.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/range_highlight_mark.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_view_site.h"

namespace vlk {

namespace {

using PaperRect = CRangeHighlightMark::PaperRect;

bool SameRect(const PaperRect& a, const PaperRect& b) {
    return a.paper == b.paper && a.rect.Left == b.rect.Left && a.rect.Top == b.rect.Top && a.rect.Right == b.rect.Right &&
           a.rect.Bottom == b.rect.Bottom;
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
    const std::vector<PaperRect> before = mark->SetRects(owner, next);
    if (!redraw) return;
    // Only where the highlight changed: a rectangle kept draws the same.
    const auto repaintMissing = [this](const std::vector<PaperRect>& from, const std::vector<PaperRect>& in) {
        for (const PaperRect& rect : from) {
            const bool kept = std::any_of(in.begin(), in.end(), [&rect](const PaperRect& other) { return SameRect(rect, other); });
            if (!kept && rect.paper >= 0) InvalidatePaper(rect.paper, &rect.rect);
        }
    };
    repaintMissing(before, next);
    repaintMissing(next, before);
}

void CPaneViewSite::RemoveRangeHighlight(const void* owner) {
    CRangeHighlightMark* mark = HighlightMark(control_, Manager(), false);
    if (mark == nullptr) return;
    for (const PaperRect& rect : mark->RemoveRects(owner)) {
        if (rect.paper >= 0) InvalidatePaper(rect.paper, &rect.rect);
    }
}

}  // namespace vlk
