#pragma once
// The segment-chain mark (kind 5): a chain of ruled-line segments drawn point by point. A
// segment between points in different areas is split: a first piece to the edge of the first
// point's area that faces the other, a last piece in the other area from its facing edge to the
// second point, and a full-length piece through each area between, at the first point's offset.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/view/feedback/tracker.h"

namespace vlk {

class CASegmentChainTracker final : public CATracker {
public:
    // The place of a primitive in its segment.
    enum PieceTag : int32_t { kWhole = 0, kFirstPiece = 1, kLastPiece = 2, kMiddlePiece = 3 };

    using CATracker::CATracker;

    std::unique_ptr<CRirPrimitive> CreatePrimitive() override;
    void RemovePrimitives(int32_t first, int32_t count) override;
    void PrepareAttributes(const CViewSettings* settings) override;

    // The chain through the points anew: 1 (also with no points, leaving it empty); 0 with no
    // areas, or when a point lies in no area or a piece cannot be made (the chain is empty then).
    int32_t SetPolyline(std::span<const CTrackPos> points, std::span<const CTrackShape> areas);
    // The last segment ends at the point: the point and the segment's start must lie in the area
    // and in the last segment's record, else 0. A split segment whose end keeps its cross
    // coordinate has every piece moved to the point's offset in its own area.
    int32_t MoveEnd(const CTrackPos& point, const CTrackShape& area);
    // Moves the end to the point (when segments exist) and begins a new, empty segment there. 1,
    // or 0 when the move or the new segment is refused.
    int32_t AppendPoint(const CTrackPos& point, const CTrackShape& area);
    // Takes the last segment away: 0 without segments or when the last two lie in different areas.
    int32_t RemoveLastSegment();

    const CTrackPos& SegmentStart() const { return segmentStart_; }
    const CTrackPos& SegmentEnd() const { return segmentEnd_; }
    std::span<const int32_t> PieceTags() const { return pieceTags_; }
    // The ends of primitive index (page units); nothing when it is not a line.
    std::pair<plat::gfx::Point, plat::gfx::Point> LineOf(int32_t index) const;

private:
    // Appends a piece from a to b in the area with the tag.
    bool AppendPiece(plat::gfx::Point a, plat::gfx::Point b, const CTrackShape& area, int32_t tag);
    // The pieces of the segment from p (in area k) to q (in area l).
    bool PlaceSegment(const CTrackPos& p, const CTrackPos& q, std::span<const CTrackShape> areas, size_t k, size_t l);
    void Clear();

    CTrackPos segmentStart_;
    CTrackPos segmentEnd_;
    std::vector<int32_t> pieceTags_;
};

}  // namespace vlk
