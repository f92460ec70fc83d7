/*
 * Answers which page, box, margin or tracker lies at a point. The key lookups go through a layout
 * anchor's KeyAtPoint, while the margin search walks the object lists of one page itself. In that
 * walk each text box is tested against the band from GetMarginRect, which in turn depends on the
 * candidate found so far, so the order of the walk affects the result. Tracker hits are left to
 * the view, asked once per tracker kind.
 */
#include "control/editing/caret_hit_test.h"

#include <algorithm>

#include "control/editing/caret_geometry.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/layout_paper_page.h"
#include "control/layout/pages/object_context.h"

namespace vlk {

namespace {

// These four kinds gate both BoxKeyAtPoint and the margin search; an object of another kind is
// never a result there, though its children are still searched for margins.
bool IsTextBoxKind(int32_t kind) {
    return kind == layout_kind::kBody || kind == layout_kind::kFootnote || kind == layout_kind::kLayoutBoxFrame ||
           kind == layout_kind::kHeaderFooter;
}

// The margin band of width d before the inner rectangle's start edge.
CALayoutRect MarginBand(const CALayoutRect& inner, bool vertical, int32_t d) {
    // An inner top of 1000 and a width of 800 give a band from 200 to 1030. Even at width 0 the 30
    // units inside the box remain.
    if (vertical) return {inner.Left, inner.Top - d, inner.Right, inner.Top + kMarginReach};
    return {inner.Left - d, inner.Top, inner.Left + kMarginReach, inner.Bottom};
}

// One search object serves all three lists of a page, so a candidate from an earlier list is kept
// and can still be replaced by a later one.
struct MarginSearch {
    int32_t page;
    CALayoutPoint point;
    IEditControllerSite& controller;
    CALayoutObject* found = nullptr;

    // Depth first; true when an editable box ended the walk. The margin of a box is measured
    // beside the candidate found before it.
    bool Walk(CALayoutObject& object) {
        if (IsTextBoxKind(object.Kind()) && GetMarginRect(object, found, page, controller).Holds(point.X, point.Y)) {
            found = &object;
            // A box that is not editable stays as the fallback, and the walk goes on into its
            // children, where a deeper box may replace it.
            if (controller.IsBoxEditable(object.GetKey().Kind, object.GetKey().Number)) return true;
        }
        return (object.HasChildren() != 0 && WalkList(object.GetChildren())) ||
               (object.HasAttached() != 0 && WalkList(object.GetAttached()));
    }
    bool WalkList(CALayoutObjectList& list) {
        for (const std::unique_ptr<CALayoutObject>& child : list) {
            if (child != nullptr && Walk(*child)) return true;
        }
        return false;
    }
};

}  // namespace

int32_t PageAtPoint(CTextAccess& access, int32_t paper, int32_t x, int32_t y) {
    if (paper < 0) return -1;
    CALayoutManager& manager = access.GetLayoutManager();
    // The papers must be laid out up to this one before the anchor is asked; any result other than
    // 1 counts as not reached.
    if (manager.LayoutPapersTo(paper, 0) != 1) return -1;
    CALayoutObjectContext* anchor = access.GetState().GetAnchor();
    return anchor != nullptr ? anchor->PageAtPoint(paper, {x, y}) : -1;
}

int HitTestBoxLocal(CTextAccess& access, int32_t page, int32_t x, int32_t y, const CALayoutKey& key, CALayoutKey& out) {
    CALayoutObjectContext* anchor = access.BindViewAnchor(key, page);
    if (anchor == nullptr) return 0;
    return anchor->KeyAtPoint(page, anchor->LocalToPage(x, y), out) != 0 ? 1 : 0;
}

int BoxKeyAtPoint(CTextAccess& access, int32_t page, int32_t x, int32_t y, CALayoutKey& out) {
    CALayoutObjectContext* anchor = access.GetState().GetAnchor();
    // The hit goes into a local key first, so the caller's key stays unchanged when nothing or an
    // object of another kind was hit.
    CALayoutKey key;
    if (anchor == nullptr || anchor->KeyAtPoint(page, {x, y}, key) == 0 || !IsTextBoxKind(key.Kind)) return 0;
    out = key;
    return 1;
}

int GetBoxRect(CTextAccess& access, const CALayoutKey& key, int32_t page, CALayoutRect& out) {
    const CALayoutObject* box = access.FindBoxOnPage(key, page);
    if (box == nullptr) return 0;
    out = box->GetAbsoluteRect();
    return 1;
}

int32_t PageOfObject(CTextAccess& access, const CALayoutObject& object) {
    return access.GetLayoutManager().GetPageOfObject(&object);
}

bool NamesLayoutBoxText(const CALayoutKey& key) { return key.Kind == layout_kind::kLayoutBoxFrame; }

int IsCaretKey(const CALayoutKey& caretKey, const CALayoutKey& key, const CALayoutKey& second) {
    // This test comes first, so a key equal to second matches even when its kind differs from the
    // caret's.
    if (key == second) return 1;
    if (key.Kind != caretKey.Kind) return 0;
    if (key.Kind == layout_kind::kBody) return 1;
    if (key.Kind == layout_kind::kLayoutBoxFrame) return key.Number == caretKey.Number ? 1 : 0;
    return key == caretKey ? 1 : 0;
}

CALayoutRect GetMarginRect(const CALayoutObject& box, const CALayoutObject* other, int32_t page,
                           IEditControllerSite& controller) {
    const CALayoutRect inner = box.GetInnerRect();
    const bool vertical = box.IsVerticalWriting() != 0;
    int32_t d = kMarginWidth;
    // The first column has index 0 and keeps the full 800 units; only later columns ask the
    // controller for their width.
    if (box.Kind() == layout_kind::kBody && box.GetColumnCount() + 1 > 1 && box.GetColumnIndex() > 0) {
        d = LimitMarginWidth(controller.MarginWidthOfColumns(box.GetColumnCount(), page));
    }
    // This case comes last and replaces a width taken from the columns. In horizontal writing, an
    // inner left of 700 beside a box 1000 wide leaves 700 - 500 = 200; a left of 400 would give
    // -100, which is limited to 0.
    if (other != nullptr && other->Kind() == layout_kind::kHeaderFooter && box.Kind() == layout_kind::kBody) {
        const CALayoutRect otherInner = other->GetInnerRect();
        const int32_t subKind = other->GetKey().Number;
        if (vertical && (subKind == 1 || subKind == 2)) d = LimitMarginWidth(otherInner.Height() / 2);
        if (!vertical && (subKind == 7 || subKind == 8)) d = LimitMarginWidth(inner.Left - otherInner.Width() / 2);
    }
    return MarginBand(inner, vertical, d);
}

CAAreaLayout* FindMarginBox(CALayoutManager& manager, int32_t page, CALayoutPoint point,
                            IEditControllerSite& controller) {
    CALayoutPage* record = manager.GetPage(page);
    if (record == nullptr) return nullptr;
    MarginSearch search{page, point, controller};
    for (CALayoutObjectList* list : {&record->FirstList, &record->MainList, &record->LastList}) {
        if (search.WalkList(*list)) break;
    }
    return search.found != nullptr ? search.found->GetAreaLayout() : nullptr;
}

int HitTracker(IEditViewSite& view, CALayoutPoint point, TrackerHit& out) {
    for (const int32_t kind : {TrackerHit::kFrameHandle, TrackerHit::kBoxEdge}) {
        const int32_t index = view.FirstTrackerHit(point.X, point.Y, kind);
        if (index >= 0) {
            out = {kind, index};
            return 1;
        }
    }
    return 0;
}

}  // namespace vlk
