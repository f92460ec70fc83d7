// The rectangle of a frame box (see frame_geometry.h).

#include "control/layout/pages/frame_geometry.h"

#include <algorithm>
#include <limits>

namespace vlk {

namespace {

int32_t Saturated(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The start of an extent of `size` within [start, end) by the alignment: the offset from the
// start, centred (the offset ignored; each half rounded toward minus infinity, as the frame
// commands centre), or the offset back from the end.
int64_t AlignedStart(int32_t align, int64_t start, int64_t end, int64_t size, int64_t offset) {
    switch (align) {
        case CFrameGeometry::kCentre: return start + ((end - start) >> 1) - (size >> 1);
        case CFrameGeometry::kEnd: return end - offset - size;
        default: return start + offset;
    }
}

}  // namespace

CALayoutRect CFrameGeometry::Compute(const CALayoutRect& page, const CALayoutRect& body, int32_t x, int32_t y,
                                     const CFramePlacementSettings& frame, bool vertical) {
    const CALayoutRect& ref = frame.Type == 2 && frame.PageFrameBase == 1 ? page : body;
    const int64_t width = std::max(frame.Width, 0);
    const int64_t height = std::max(frame.Height, 0);
    int64_t left = 0;
    int64_t top = 0;
    if (vertical) {
        // The start edge is the right one: horizontal offsets and the anchor's place run leftwards.
        const int64_t fromRight = AlignedStart(frame.HAlign, 0, int64_t{ref.Right} - ref.Left, width,
                                               int64_t{frame.HOffset} + y);
        left = int64_t{ref.Right} - fromRight - width;
        top = AlignedStart(frame.VAlign, ref.Top, ref.Bottom, height, int64_t{frame.VOffset} + x);
    } else {
        left = AlignedStart(frame.HAlign, ref.Left, ref.Right, width, int64_t{frame.HOffset} + x);
        top = AlignedStart(frame.VAlign, ref.Top, ref.Bottom, height, int64_t{frame.VOffset} + y);
    }
    return {Saturated(left), Saturated(top), Saturated(left + width), Saturated(top + height)};
}

}  // namespace vlk
