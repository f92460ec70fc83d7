#pragma once
// The band marks: a rectangle band dragged across consecutive areas (kind 3), the same band
// drawn two pixels larger on every side (kind 8), and the corners every band kind gives its
// pieces. Over several areas the pieces run 1000 units past the area edges where the area clip
// cuts them, so that no edge shows at the area boundaries.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/view/feedback/tracker.h"

namespace vlk {

// The two corners of band piece `index` of a band from start to end over the areas.
struct BandCorners {
    plat::gfx::Point first;
    plat::gfx::Point second;
};
BandCorners BandPieceCorners(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas,
                             size_t index, bool vertical);

class CABandTracker : public CATracker {
public:
    using CATracker::CATracker;

    // The mark's brush, hollow: the pieces are outlines.
    CRirBrush* GetBrush() override;
    // An outline rectangle with the mark's mode, pen and hollow brush.
    std::unique_ptr<CRirPrimitive> CreatePrimitive() override;
    void PrepareAttributes(const CViewSettings* settings) override;

    // One piece per area from start to end (see BandPieceCorners), each clipped to its area: 1;
    // 0 with no areas or when a piece cannot be made (the mark stays drawn as its primitives
    // are).
    virtual int32_t SetBand(const CTrackPos& start, const CTrackPos& end, std::span<const CTrackShape> areas);
    // After the pieces: refused unless every area was handled; draws the new pieces while shown
    // and removes the surplus ones.
    virtual int32_t FinishBand(int32_t done, int32_t newCount, int32_t oldCount);
    // Sets piece `index` to the normalised rectangle of the corners with the area as its record
    // (a new rectangle beyond the old count).
    virtual bool SetBandPiece(int32_t index, int32_t oldCount, plat::gfx::Point corner1, plat::gfx::Point corner2,
                              const CTrackShape& area);
    // The number of band pieces.
    virtual int32_t GetBandCount() const;

protected:
    // The index of the first band piece among the primitives.
    virtual int32_t BandFirst() const { return 0; }
};

class CAWideBandTracker final : public CABandTracker {
public:
    using CABandTracker::CABandTracker;
    // Each rectangle two device pixels larger on every side.
    void DrawPrimitive(IMarkSheet& sheet, int32_t index) override;
};

// Draws the primitive with its bounds moved or grown in device pixels (left, top, right and
// bottom edges each by its own amount) and puts it back afterwards.
void DrawShiftedInPixels(IMarkSheet& sheet, CRirPrimitive& primitive, int32_t left, int32_t top, int32_t right,
                         int32_t bottom);

}  // namespace vlk
