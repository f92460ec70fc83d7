// The frame trackers' base: spans, clamping, the anchor box search and the step states (see
// frame_tracker.h).

#include "control/frameobjects/frame_tracker.h"

#include <algorithm>
#include <cstdlib>

#include "control/frameobjects/frame_controller.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Turns the points of a drag into frame rectangles and finds the box that will hold the anchor.
// Begin fixes the start point and page and calls the derived tracker's Locate, which can use
// LocateAnchorBox to set the limit; Move then clamps each point to that limit, spans the first
// rectangle anew from the start point and renews the bounds. LocateFrameAnchorBox searches for a
// point alone, LocateMovedFramesBox for frames that also need room. Coordinate sums are made in 64
// bits and saturated, so they cannot wrap.
int32_t Plus(int32_t a, int64_t b) { return plat::SaturateInt32(static_cast<int64_t>(a) + b); }

// The box kinds that take paragraph anchors (the body, footnotes, layout boxes) and those that
// take character anchors (also headers and footers).
bool TakesParagraphAnchor(int32_t kind) {
    return kind == layout_kind::kBody || kind == layout_kind::kFootnote || kind == layout_kind::kLayoutBoxFrame;
}
bool TakesCharacterAnchor(int32_t kind) { return TakesParagraphAnchor(kind) || kind == layout_kind::kHeaderFooter; }

// Whether the rectangle can stand inside the limit: it is no wider and no higher.
bool HasRoomFor(const CALayoutRect& limit, const CALayoutRect& rect) {
    // Extents are compared in 64 bits because the difference of two 32-bit coordinates can
    // overflow. Only the size counts: an equal size fits, and a rectangle lying outside the limit
    // can still have room.
    return int64_t{rect.Right} - rect.Left <= int64_t{limit.Right} - limit.Left &&
           int64_t{rect.Bottom} - rect.Top <= int64_t{limit.Bottom} - limit.Top;
}

// The line flag of the paragraphs that refuse anchors.
constexpr uint32_t kMarkedParagraph = 0x8;

}  // namespace

// With a = 100 and c = 30, b = 110 gives 100..130, b = 90 gives 70..100 and b = 50 gives 50..100.
// From stays at or below To as long as c is not negative.
CFrameSpan ForwardSpan(int32_t a, int32_t b, int32_t c) {
    if (b < a) return {std::min(b, Plus(a, -static_cast<int64_t>(c))), a};
    return {a, std::max(b, Plus(a, c))};
}

// Differs from the forward span only while the pointer has not moved: a = b = 100 with c = 30
// gives 70..100 instead of 100..130.
CFrameSpan BackwardSpan(int32_t a, int32_t b, int32_t c) {
    if (b == a) return {Plus(a, -static_cast<int64_t>(c)), a};
    return ForwardSpan(a, b, c);
}

// With a = 100, b = 110 and c = 30, d is max(10, 15) = 15 and the span 85..115. The side b lies on
// does not matter.
CFrameSpan CenteredSpan(int32_t a, int32_t b, int32_t c) {
    const int64_t d = std::max<int64_t>(std::llabs(static_cast<int64_t>(b) - a), c / 2);
    return {Plus(a, -d), Plus(a, d)};
}

CFrameTracker::CFrameTracker(CFrameController& controller) : controller_(controller) {}

// Needed before every new drag, since Begin refuses any other state. The limit, page, current
// point, bounds and minimum size keep their old values here.
void CFrameTracker::Reset() {
    state_ = kReset;
    rects_.clear();
    ids_.clear();
    axisConstraint_ = false;
    copy_ = false;
    anchorKey_ = {};
}

// A negative minimum would let the spans turn inside out, so it counts as 0.
void CFrameTracker::SetMinimumSize(int32_t width, int32_t height) {
    minWidth_ = std::max(width, 0);
    minHeight_ = std::max(height, 0);
}

CALayoutPoint CFrameTracker::ClampPoint(const CALayoutPoint& point) const {
    // std::clamp is undefined when its upper bound is below the lower one; the max makes an
    // inverted limit collapse to its left or top edge.
    return {std::clamp(point.X, limit_.Left, std::max(limit_.Left, limit_.Right)),
            std::clamp(point.Y, limit_.Top, std::max(limit_.Top, limit_.Bottom))};
}

void CFrameTracker::ApplyPoint(const CALayoutPoint& point) {
    // Called before Begin has made a rectangle, front() would have nothing to refer to.
    if (rects_.empty()) rects_.emplace_back();
    const CFrameSpan x = ForwardSpan(current_.X, point.X, minWidth_);
    const CFrameSpan y = ForwardSpan(current_.Y, point.Y, minHeight_);
    rects_.front() = {x.From, y.From, x.To, y.To};
}

// On a refusal the state stays kReset, so Begin can be tried again without a Reset, although the
// point, page and flags are already overwritten.
int32_t CFrameTracker::Begin(const CALayoutPoint& point, int32_t page, bool axis, bool copy) {
    if (state_ != kReset) return kWrongState;
    current_ = point;
    page_ = page;
    axisConstraint_ = axis;
    copy_ = copy;
    // Locate comes after the point and page are stored because the anchor search reads both from
    // the members.
    if (const int32_t refused = Locate(); refused != 0) return refused;
    rects_.assign(1, {point.X, point.Y, Plus(point.X, minWidth_), Plus(point.Y, minHeight_)});
    ComputeBounds();
    state_ = kTracking;
    return 0;
}

// The page is ignored: the limit found at Begin goes on holding the frame. Only kReset is refused,
// so a Move after End is still carried out.
int32_t CFrameTracker::Move(const CALayoutPoint& point, int32_t /*page*/, bool axis, bool copy) {
    if (state_ == kReset) return kWrongState;
    axisConstraint_ = axis;
    copy_ = copy;
    ApplyPoint(ClampPoint(point));
    ComputeBounds();
    return 0;
}

int32_t CFrameTracker::End(const CALayoutPoint& point, int32_t page, bool axis, bool copy) {
    // The release point counts as a last move; if that is refused, the state is left alone.
    const int32_t refused = Move(point, page, axis, copy);
    if (refused == 0) state_ = kEnded;
    return refused;
}

void CFrameTracker::ComputeBounds() {
    if (rects_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first rectangle rather than an empty one keeps the origin from being drawn
    // into the union.
    bounds_ = rects_.front();
    for (const CALayoutRect& rect : rects_) {
        bounds_.Left = std::min(bounds_.Left, rect.Left);
        bounds_.Top = std::min(bounds_.Top, rect.Top);
        bounds_.Right = std::max(bounds_.Right, rect.Right);
        bounds_.Bottom = std::max(bounds_.Bottom, rect.Bottom);
    }
}

int32_t LocateFrameAnchorBox(CALayoutManager& layout, int16_t anchorType, int32_t page, const CALayoutPoint& at,
                             CFrameAnchorBox& out) {
    CALayoutObject* root = layout.GetPageRoot(page);
    if (anchorType == CFrameTracker::kPageAnchor) {
        CALayoutRect pageRect;
        if (root == nullptr || !layout.GetPageRect(page, layout.GetPageStyle(page), pageRect) ||
            !pageRect.Holds(at.X, at.Y)) {
            return CFrameTracker::kOutsidePage;
        }
        // The limit is the whole page, but the key and inner rectangle come from the box hit on
        // it, so a point on the page with no box under it is refused too.
        CALayoutObject* box = layout.HitTestPage(page, at.X, at.Y);
        if (box == nullptr) return CFrameTracker::kOutsidePage;
        out = {box->GetKey(), box->GetInnerRect(), pageRect, box->IsVerticalWriting() != 0};
        return 0;
    }
    CALayoutObject* hit = root != nullptr ? layout.DeepestObjectAt(*root, at.X, at.Y) : nullptr;
    // A paragraph anchor climbs outward to the first kind that takes it. Any other type is treated
    // as a character anchor and tests the deepest object only, without climbing.
    if (anchorType == CFrameTracker::kParagraphAnchor) {
        while (hit != nullptr && !TakesParagraphAnchor(hit->Kind())) hit = hit->GetParent();
        if (hit == nullptr) return CFrameTracker::kNoParagraphBox;
    } else if (hit == nullptr || !TakesCharacterAnchor(hit->Kind())) {
        return CFrameTracker::kNoCharacterBox;
    }
    // The box is written before the point is tested, so a caller that gets kOutsideAnchorBox can
    // still use it.
    out = {hit->GetKey(), hit->GetInnerRect(), hit->GetInnerRect(), hit->IsVerticalWriting() != 0};
    return out.Inner.Holds(at.X, at.Y) ? 0 : CFrameTracker::kOutsideAnchorBox;
}

bool PageHoldsOnlyMarkedParagraphs(const CALayoutManager& layout, int32_t page) {
    CAAreaLayout* area = layout.GetMainArea();
    const int32_t first = layout.FirstLineOfPage(page);
    const int32_t last = layout.LastLineOfPage(page);
    // A page without lines answers false, as does a missing line below; the caller then does not
    // refuse the page.
    if (area == nullptr || first < 0 || last < first) return false;
    for (int32_t n = first; n <= last; ++n) {
        const CALayoutLine* line = area->Table().GetLine(n);
        if (line == nullptr || (line->Flags & kMarkedParagraph) == 0) return false;
    }
    return true;
}

int32_t LocateMovedFramesBox(CFrameController& controller, int16_t anchorType, int32_t page, const CALayoutPoint& at,
                             const std::vector<int32_t>& moved, const CALayoutRect& bounds, CFrameAnchorBox& out) {
    CALayoutManager& layout = controller.GetLayoutManager();
    if (anchorType == CFrameTracker::kPageAnchor) {
        const int32_t refused = LocateFrameAnchorBox(layout, anchorType, page, at, out);
        if (refused != 0) return refused;
        return HasRoomFor(out.Limit, bounds) ? 0 : CFrameTracker::kOutsidePage;
    }
    const bool paragraph = anchorType == CFrameTracker::kParagraphAnchor;
    CALayoutObject* root = layout.GetPageRoot(page);
    for (CALayoutObject* hit = root != nullptr ? layout.DeepestObjectAt(*root, at.X, at.Y) : nullptr; hit != nullptr;
         hit = hit->GetParent()) {
        const int32_t kind = hit->Kind();
        // Continuing moves the search on to the parent.
        if (kind == layout_kind::kEmbedFrame || kind == layout_kind::kMergeFieldFrame) continue;
        if (kind == layout_kind::kLayoutBoxFrame) {
            const int32_t number = hit->GetKey().Number;
            // Passing over these boxes keeps a frame from being anchored in itself or in something
            // it contains.
            const bool ownBox = std::any_of(moved.begin(), moved.end(), [&](int32_t frame) {
                return frame == number || layout.IsFrameInside(number, frame) != 0;
            });
            if (ownBox) continue;
            const bool linked = std::any_of(moved.begin(), moved.end(),
                                            [&](int32_t frame) { return !controller.IsLinkTargetAllowed(frame, number); });
            // One disallowed frame ends the whole search; no outer box is tried.
            if (linked) return CFrameTracker::kWrongState;
        }
        const bool takes = paragraph ? TakesParagraphAnchor(kind) : TakesCharacterAnchor(kind);
        // A box that is too small is no refusal: bounds 50 wide pass over a box 40 wide and may
        // still fit its parent. The point itself need not lie in the inner rectangle.
        if (takes && HasRoomFor(hit->GetInnerRect(), bounds)) {
            out = {hit->GetKey(), hit->GetInnerRect(), hit->GetInnerRect(), hit->IsVerticalWriting() != 0};
            return 0;
        }
    }
    return paragraph ? CFrameTracker::kNoParagraphBox : CFrameTracker::kNoCharacterBox;
}

int32_t CFrameTracker::LocateAnchorBox() {
    CFrameAnchorBox box;
    const int32_t refused = LocateFrameAnchorBox(controller_.GetLayoutManager(), anchorType_, page_, current_, box);
    // kOutsideAnchorBox is let through on purpose of the later steps: the anchor members are set
    // from the box found, and the code is still returned at the end.
    if (refused == kOutsidePage || refused == kNoParagraphBox || refused == kNoCharacterBox) return refused;
    if (box.Key.Kind == layout_kind::kBody && PageHoldsOnlyMarkedParagraphs(controller_.GetLayoutManager(), page_)) {
        return kNoUsableParagraph;
    }
    anchorKey_ = box.Key;
    anchorRect_ = box.Inner;
    limit_ = box.Limit;
    vertical_ = box.Vertical;
    return refused;
}

}  // namespace vlk
