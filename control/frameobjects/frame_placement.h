#pragma once
// The arithmetic of a frame's place: a stored alignment and offset per direction against a
// containing rectangle (the page or body of a page-anchored frame, the anchor box or anchor line
// of a frame in the text) turned into the frame's rectangle, and a rectangle turned back into
// the offsets its alignments store. Pure functions on signed 32-bit hundredths of a millimetre;
// halving is an arithmetic shift (toward minus infinity); sums are taken in 64 bits and held to
// 32, so hostile offsets never overflow. Alignment codes (0-based, as stored): 0 start, 1 centre,
// 2 end; any other code counts as 0.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk::frame_placement {

inline constexpr int16_t kStart = 0;
inline constexpr int16_t kCentre = 1;
inline constexpr int16_t kEnd = 2;

// The near edge (left or top) of an extent of `size` in [start, end]: start + offset, centred,
// or offset back from the end.
int32_t AlignInRect(int32_t offset, int32_t start, int32_t end, int32_t size, int16_t alignment);
// The same, relative to the span's start.
int32_t AlignInSpan(int32_t offset, int32_t start, int32_t end, int32_t size, int16_t alignment);
// A rectangle of the size with its top left corner at the point.
CALayoutRect PlaceAtPoint(int32_t x, int32_t y, int32_t width, int32_t height);
// The rectangle moved by (dx, dy), each edge held to 32 bits.
CALayoutRect MoveRect(const CALayoutRect& rect, int64_t dx, int64_t dy);

struct CPlacement {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t HOffset = 0;
    int32_t VOffset = 0;
    int16_t HAlign = kStart;
    int16_t VAlign = kStart;
};
// The frame's rectangle in the container by its alignments and offsets.
CALayoutRect PlaceInRect(const CALayoutRect& container, const CPlacement& placement);
// The rectangle moved into the area (0, 0)-(width, height): first back from the far edges, then
// forward from the near ones, so the top left corner wins when the rectangle is the larger.
CALayoutRect ClampIntoArea(const CALayoutRect& rect, int32_t width, int32_t height);

struct COffsets {
    int32_t First = 0;
    int32_t Second = 0;
};
// The offsets that place the frame rectangle in the container with the alignments: from the
// near edge for 0, from the far edge for 2, none (0) for a centred or unknown alignment.
COffsets OffsetsFromRect(const CALayoutRect& frame, const CALayoutRect& container, int16_t hAlign, int16_t vAlign);
// The offsets of a frame anchored at a line: along the lines by the alignment, and across them
// from the line's place (lineAlong, horizontal writing: the frame's top below it; lineAcross,
// vertical writing: the frame's right left of it), or from the container's near edge when the
// frame stands before the line.
COffsets OffsetsFromRectAndLine(const CALayoutRect& frame, const CALayoutRect& container, int32_t lineAcross,
                                int32_t lineAlong, int16_t alignment, bool vertical);

}  // namespace vlk::frame_placement
