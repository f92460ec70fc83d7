/*
 * Builds a chain of straight segments, either all at once through SetPolyline or point by point
 * through AppendPoint, MoveEnd and RemoveLastSegment. Each primitive has a tag at the same index
 * in pieceTags_, which lets MoveEnd find where a split segment begins. segmentStart_ and
 * segmentEnd_ hold the ends of the last segment and are updated with it. Changes to a drawn line
 * follow one order: erase it, alter or remove it, then draw what is new.
 */
#include "control/view/feedback/segment_chain_tracker.h"

#include <algorithm>

#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// Carries a distance from one area over to another: Offset(1000, 250, 200) is 1050. The 64-bit sum
// is saturated, so extreme coordinates stop at the limit instead of wrapping.
int32_t Offset(int32_t base, int64_t from, int64_t to) { return plat::SaturateInt32(int64_t{base} + (from - to)); }

bool SameShape(const CTrackShape& a, const CTrackShape& b) { return a.clip == b.clip && a.page.Equals(b.page); }

}  // namespace

std::unique_ptr<CRirPrimitive> CASegmentChainTracker::CreatePrimitive() { return MakeLine(); }

void CASegmentChainTracker::RemovePrimitives(int32_t first, int32_t count) {
    CATracker::RemovePrimitives(first, count);
    // The resize cuts tags from the end, so tags and primitives stay matched only when the tail of
    // the list is removed, as the calls in this class do.
    pieceTags_.resize(static_cast<size_t>(PrimitiveCount()));
}

void CASegmentChainTracker::PrepareAttributes(const CViewSettings* /*settings*/) {
    if (CRirPen* pen = GetPen()) {
        pen->colour = kMarkPenColour;
        pen->style = BrokenPenStyle();
    }
}

std::pair<gfx::Point, gfx::Point> CASegmentChainTracker::LineOf(int32_t index) const {
    const auto* line = dynamic_cast<const CRirLine*>(Primitive(index));
    if (line == nullptr) return {};
    return {line->From(), line->To()};
}

bool CASegmentChainTracker::AppendPiece(gfx::Point a, gfx::Point b, const CTrackShape& area, int32_t tag) {
    try {
        // Room for the tag is reserved before the line is made. The push_back below then cannot
        // throw and leave a primitive without a tag.
        pieceTags_.reserve(pieceTags_.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!PutLine(PrimitiveCount(), true, a, b, area)) return false;
    pieceTags_.push_back(tag);
    return true;
}

void CASegmentChainTracker::Clear() {
    EraseRange(0, -1);
    RemovePrimitives(0, -1);
}

// Pieces are stored as first, last, then the middle ones from area l back towards k. For k = 0 and
// l = 3 the areas come in the order 0, 3, 2, 1, so the final primitive of a split segment may be a
// middle piece. The first piece always has the lowest index, which MoveEnd relies on.
bool CASegmentChainTracker::PlaceSegment(const CTrackPos& p, const CTrackPos& q, std::span<const CTrackShape> areas,
                                         size_t k, size_t l) {
    const gfx::Point from{p.x, p.y};
    const gfx::Point to{q.x, q.y};
    if (k == l) return AppendPiece(from, to, areas[k], kWhole);
    const gfx::Rect& near = areas[k].clip;
    const gfx::Rect& far = areas[l].clip;
    const bool forward = l > k;
    if (!IsVertical()) {
        // Areas follow each other down the page: the pieces run along y.
        const int32_t nearEdge = forward ? near.bottom : near.top;
        const int32_t farEdge = forward ? far.top : far.bottom;
        if (!AppendPiece(from, {p.x, nearEdge}, areas[k], kFirstPiece) ||
            !AppendPiece({q.x, farEdge}, to, areas[l], kLastPiece)) {
            return false;
        }
        // The walk starts beside l and stops on reaching k. As k and l differ here, the unsigned
        // index cannot pass below zero, and neighbouring areas give no middle piece.
        for (size_t m = forward ? l - 1 : l + 1; m != k; m = forward ? m - 1 : m + 1) {
            const gfx::Rect& area = areas[m].clip;
            const int32_t x = Offset(area.left, p.x, near.left);
            if (!AppendPiece({x, area.top}, {x, area.bottom}, areas[m], kMiddlePiece)) return false;
        }
        return true;
    }
    // Areas follow each other from right to left: the pieces run along x.
    const int32_t nearEdge = forward ? near.left : near.right;
    const int32_t farEdge = forward ? far.right : far.left;
    if (!AppendPiece(from, {nearEdge, p.y}, areas[k], kFirstPiece) || !AppendPiece({farEdge, q.y}, to, areas[l], kLastPiece)) {
        return false;
    }
    for (size_t m = forward ? l - 1 : l + 1; m != k; m = forward ? m - 1 : m + 1) {
        const gfx::Rect& area = areas[m].clip;
        const int32_t y = Offset(area.top, p.y, near.top);
        if (!AppendPiece({area.right, y}, {area.left, y}, areas[m], kMiddlePiece)) return false;
    }
    return true;
}

int32_t CASegmentChainTracker::SetPolyline(std::span<const CTrackPos> points, std::span<const CTrackShape> areas) {
    Clear();
    if (points.empty()) return 1;
    if (areas.empty()) return 0;
    // Gives the index of the first area that holds the point, or areas.size() when none does.
    const auto areaOf = [&](const CTrackPos& point) {
        return static_cast<size_t>(std::find_if(areas.begin(), areas.end(), [&](const CTrackShape& area) { return area.Contains(point); }) -
                                   areas.begin());
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const size_t k = areaOf(points[i]);
        const size_t l = areaOf(points[i + 1]);
        if (k == areas.size() || l == areas.size() || !PlaceSegment(points[i], points[i + 1], areas, k, l)) {
            // Nothing has been drawn since Clear, so the partial chain is dropped without erasing
            // it.
            RemovePrimitives(0, -1);
            return 0;
        }
    }
    // A single point makes no primitive, but both ends are set to it.
    segmentStart_ = points.size() > 1 ? points[points.size() - 2] : points.back();
    segmentEnd_ = points.back();
    DrawRange(0, -1);
    return 1;
}

int32_t CASegmentChainTracker::MoveEnd(const CTrackPos& point, const CTrackShape& area) {
    const int32_t last = PrimitiveCount() - 1;
    const CTrackShape* record = Record(last);
    if (record == nullptr || !area.Contains(point) || !area.Contains(segmentStart_) || !record->Contains(point)) return 0;
    const int32_t tag = pieceTags_[static_cast<size_t>(last)];
    // The cross coordinate is the one that stays constant along a split segment's pieces: x when
    // the areas follow down the page, y in vertical writing.
    const bool keepsCross = IsVertical() ? point.y == segmentEnd_.y : point.x == segmentEnd_.x;
    if (tag != kWhole && keepsCross) {
        int32_t first = last;
        while (first > 0 && pieceTags_[static_cast<size_t>(first)] != kFirstPiece) --first;
        // All pieces are erased while they still hold their old coordinates, and drawn again only
        // after the loop has moved each one.
        EraseRange(first, last - first + 1);
        for (int32_t j = first; j <= last; ++j) {
            const gfx::Rect& own = Record(j)->clip;
            auto [a, b] = LineOf(j);
            if (!IsVertical()) {
                // Only the cross coordinate changes; each piece keeps its extent. With the point
                // at 250 in an area whose left is 200, a piece in an area starting at 1000 moves
                // to 1050.
                a.x = b.x = Offset(own.left, point.x, area.clip.left);
            } else {
                a.y = b.y = Offset(own.top, point.y, area.clip.top);
            }
            static_cast<void>(PutLine(j, false, a, b, *Record(j)));
        }
        DrawRange(first, last - first + 1);
    } else {
        // Here only the final primitive changes, becoming one straight line from the segment's
        // start to the point.
        EraseRange(last, 1);
        static_cast<void>(PutLine(last, false, {segmentStart_.x, segmentStart_.y}, {point.x, point.y}, *record));
        DrawRange(last, 1);
    }
    segmentEnd_ = point;
    return 1;
}

int32_t CASegmentChainTracker::AppendPoint(const CTrackPos& point, const CTrackShape& area) {
    // The trailing segment has zero length until the next point stretches it: adding A gives A-A,
    // and adding B turns that into A-B and appends B-B.
    if (PrimitiveCount() > 0 && MoveEnd(point, area) == 0) return 0;
    segmentStart_ = point;
    segmentEnd_ = point;
    if (!AppendPiece({point.x, point.y}, {point.x, point.y}, area, kWhole)) return 0;
    DrawRange(PrimitiveCount() - 1, 1);
    return 1;
}

int32_t CASegmentChainTracker::RemoveLastSegment() {
    const int32_t count = PrimitiveCount();
    if (count == 0) return 0;
    // The start and end are restored from the line before the last, so both must share one area
    // and page. A chain whose last two primitives lie in different areas is left as it is.
    if (count >= 2 && !SameShape(*Record(count - 1), *Record(count - 2))) return 0;
    if (count >= 2) {
        const auto [far, near] = LineOf(count - 2);
        const DrawHint page = Record(count - 2)->page;
        segmentStart_ = {far.x, far.y, page};
        segmentEnd_ = {near.x, near.y, page};
    } else {
        // With a single primitive there is no earlier line to read, so the end falls back to the
        // start.
        segmentEnd_ = segmentStart_;
    }
    EraseRange(count - 1, 1);
    RemovePrimitives(count - 1, 1);
    return 1;
}

}  // namespace vlk
