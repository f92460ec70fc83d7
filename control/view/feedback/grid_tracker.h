#pragma once
// The table-outline mark (kind 4): the band of a ruled-line table being drawn, a cross at each
// given point and the row and column lines through the points, all drawn one pixel up and to
// the left. Primitive order: the band pieces, two lines per point, the division lines.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/view/feedback/band_tracker.h"

namespace vlk {

class CAGridTracker final : public CABandTracker {
public:
    using CABandTracker::CABandTracker;

    void DrawPrimitive(IMarkSheet& sheet, int32_t index) override;
    int32_t FinishBand(int32_t done, int32_t newCount, int32_t oldCount) override;
    // The piece is inserted (not appended) so that the crosses stay after the band, and an empty
    // piece becomes a line from corner1 to corner2.
    bool SetBandPiece(int32_t index, int32_t oldCount, plat::gfx::Point corner1, plat::gfx::Point corner2,
                      const CTrackShape& area) override;
    int32_t GetBandCount() const override { return static_cast<int32_t>(pieces_.size()); }
    // The band with its division lines (SetGrid dividing).
    int32_t SetBand(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas) override;

    // SetBand, then (when it succeeded and divide is set) DivideBand.
    int32_t SetGrid(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas, bool divide);
    // The crosses at the points: leading points equal to the stored ones keep theirs. 1; 0
    // without a band or when a line cannot be made.
    int32_t SetPoints(std::span<const CTrackPos> points, bool divide);
    // The division lines through the points anew: in each piece, a row line at each new offset
    // of a point off the piece's top and bottom, and a column line across every piece at each
    // new offset off its left and right (the roles swapped in vertical writing).
    int32_t DivideBand();

    std::span<const CTrackShape> Pieces() const { return pieces_; }
    int32_t PointCount() const { return static_cast<int32_t>(points_.size()); }
    int32_t DivisionCount() const { return PrimitiveCount() - DivisionFirst(); }

private:
    int32_t DivisionFirst() const { return GetBandCount() + 2 * PointCount(); }
    // The first piece that holds the point (edges included) on its page; -1 when none does.
    int32_t FindPiece(const CTrackPos& point) const;

    std::vector<CTrackPos> points_;
    std::vector<CTrackShape> pieces_;
};

}  // namespace vlk
