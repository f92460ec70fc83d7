#pragma once
// The zoom-rectangle mark (kind 9): the four edges of the rectangle to zoom to and both its
// diagonals, drawn only in the tile that was active when the mark was made.

#include <cstdint>
#include <memory>

#include "control/view/feedback/tracker.h"

namespace vlk {

class CAZoomTracker final : public CATracker {
public:
    using CATracker::CATracker;

    // The mark belongs to the active tile of the sheets it is given.
    void Attach(IMarkSheets* sheets) override;
    std::unique_ptr<CRirPrimitive> CreatePrimitive() override { return MakeLine(); }
    // The six lines of the rectangle between the corners: 1; 0 when the corners lie on
    // different pages or a line cannot be made (the previous rectangle stays).
    int32_t SetZoomRect(const CTrackPos& corner1, const CTrackPos& corner2);
};

}  // namespace vlk
