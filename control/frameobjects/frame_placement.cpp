// The arithmetic of a frame's place (see frame_placement.h).

#include "control/frameobjects/frame_placement.h"

#include "platform/util/saturate.h"

namespace vlk::frame_placement {

namespace {

// Half of a 64-bit value, rounded toward minus infinity.
int64_t Half(int64_t v) { return v >> 1; }

// Each sum is taken in 64 bits and passes through here last, so a result past the 32-bit range
// stops at its limit instead of wrapping round.
int32_t Held(int64_t v) { return plat::SaturateInt32(v); }

// The offset that the alignment stores between an edge pair of the frame and of the container.
int32_t OffsetOf(int32_t frameNear, int32_t frameFar, int32_t near, int32_t far, int16_t alignment) {
    // A start offset runs from the container's near edge to the frame's, an end offset from the
    // frame's far edge to the container's, so both grow inward. A frame at 700-900 in a container
    // 0-1000 gives 700 for start and 100 for end.
    if (alignment == kStart) return Held(int64_t{frameNear} - near);
    if (alignment == kEnd) return Held(int64_t{far} - frameFar);
    return 0;
}

}  // namespace

int32_t AlignInRect(int32_t offset, int32_t start, int32_t end, int32_t size, int16_t alignment) {
    switch (alignment) {
        // The extent and the size are halved separately, each rounded down, which can differ by
        // one from halving their difference: size 51 in 0-100 gives 50 - 25 = 25, not 24. The
        // offset plays no part in centring.
        case kCentre: return Held(start + Half(int64_t{end} - start) - Half(size));
        case kEnd: return Held(int64_t{end} - offset - size);
        default: return Held(int64_t{start} + offset);
    }
}

int32_t AlignInSpan(int32_t offset, int32_t start, int32_t end, int32_t size, int16_t alignment) {
    switch (alignment) {
        case kCentre: return Held(Half(int64_t{end} - start) - Half(size));
        case kEnd: return Held(int64_t{end} - offset - size - start);
        // The offset is already measured from the span's start, so it needs no arithmetic and no
        // holding.
        default: return offset;
    }
}

CALayoutRect PlaceAtPoint(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, Held(int64_t{x} + width), Held(int64_t{y} + height)};
}

CALayoutRect MoveRect(const CALayoutRect& rect, int64_t dx, int64_t dy) {
    // Each edge is held on its own, so a rectangle pushed against the 32-bit limit loses size
    // rather than wrapping.
    return {Held(rect.Left + dx), Held(rect.Top + dy), Held(rect.Right + dx), Held(rect.Bottom + dy)};
}

CALayoutRect PlaceInRect(const CALayoutRect& container, const CPlacement& placement) {
    const int32_t left =
        AlignInRect(placement.HOffset, container.Left, container.Right, placement.Width, placement.HAlign);
    const int32_t top =
        AlignInRect(placement.VOffset, container.Top, container.Bottom, placement.Height, placement.VAlign);
    return PlaceAtPoint(left, top, placement.Width, placement.Height);
}

CALayoutRect ClampIntoArea(const CALayoutRect& rect, int32_t width, int32_t height) {
    int64_t dx = 0;
    int64_t dy = 0;
    if (width < rect.Right) dx = int64_t{width} - rect.Right;
    if (height < rect.Bottom) dy = int64_t{height} - rect.Bottom;
    // The near edge is tested with the far-edge shift already applied, and a new shift replaces
    // the old one. With width 1000, a rectangle from 50 to 1250 first gets dx = -250, which would
    // put its left at -200, so dx becomes -50 and it ends at 0-1200.
    if (rect.Left + dx < 0) dx = -int64_t{rect.Left};
    if (rect.Top + dy < 0) dy = -int64_t{rect.Top};
    return {Held(rect.Left + dx), Held(rect.Top + dy), Held(rect.Right + dx), Held(rect.Bottom + dy)};
}

COffsets OffsetsFromRect(const CALayoutRect& frame, const CALayoutRect& container, int16_t hAlign, int16_t vAlign) {
    return {OffsetOf(frame.Left, frame.Right, container.Left, container.Right, hAlign),
            OffsetOf(frame.Top, frame.Bottom, container.Top, container.Bottom, vAlign)};
}

COffsets OffsetsFromRectAndLine(const CALayoutRect& frame, const CALayoutRect& container, int32_t lineAcross,
                                int32_t lineAlong, int16_t alignment, bool vertical) {
    if (!vertical) {
        const int32_t below = frame.Top >= lineAlong ? lineAlong : container.Top;
        return {OffsetOf(frame.Left, frame.Right, container.Left, container.Right, alignment),
                Held(int64_t{frame.Top} - below)};
    }
    // Lines advance leftward in vertical writing, so the distance is counted from the right. With
    // the line at 900, a frame whose right edge is 700 stores 200; one whose right edge is 950
    // stands before the line and is measured from the container's right edge instead.
    const int32_t from = lineAcross >= frame.Right ? lineAcross : container.Right;
    return {OffsetOf(frame.Top, frame.Bottom, container.Top, container.Bottom, alignment),
            Held(int64_t{from} - frame.Right)};
}

}  // namespace vlk::frame_placement
