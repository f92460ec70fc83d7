#pragma once
// Where the small windows of a tile's right and bottom rulers stand in the ruler's client area:
// the scroll bar, the split box at its end, the bottom ruler's two menu buttons and the tile's
// elements (zoom name, message slots) between the buttons and the scroll bar. Pure arithmetic
// over rectangles; the rulers move their windows there.

#include <cstdint>
#include <span>

#include "platform/gfx/geometry.h"

namespace vlk {

// Control ids of the rulers' children.
namespace ruler_child {
inline constexpr int32_t kScrollBar = 100;
inline constexpr int32_t kSplitBox = 101;
inline constexpr int32_t kFirstButton = 102;
inline constexpr int32_t kSecondButton = 103;
}  // namespace ruler_child

// The split box's length along its scroll bar, and a bottom-ruler button's width.
inline constexpr int32_t kSplitBoxLength = 8;
inline constexpr int32_t kRulerButtonWidth = 16;

struct RightRulerLayout {
    plat::gfx::Rect scrollBar;  // empty: no scroll bar
    plat::gfx::Rect splitBox;   // empty: no split box
};

// The right ruler: the scroll bar over the client area, 7 pixels shorter with split boxes on
// (the box overlaps it by one pixel), the box below it, as wide as a vertical scroll bar
// (`barWidth`) and 8 high.
RightRulerLayout LayOutRightRuler(const plat::gfx::Rect& client, uint32_t markFlags, int32_t barWidth);

struct BottomRulerInput {
    plat::gfx::Rect client;
    uint32_t markFlags = 0;
    bool printImage = false;       // the second button shows only in the print-image view
    int32_t elementsWidth = 0;     // the widths of the tile's elements, added
    int32_t rightRulerWidth = 0;   // the corner the right ruler takes when its bar is on
    int32_t barHeight = 0;         // a horizontal scroll bar's height
};

struct BottomRulerLayout {
    plat::gfx::Rect firstButton;   // empty: no button
    plat::gfx::Rect secondButton;
    int32_t elementsStart = 0;     // where the first element's left edge lies
    plat::gfx::Rect scrollBar;     // empty: no scroll bar
    plat::gfx::Rect splitBox;      // empty: none (or, with `keepSplitBox`, left where it is)
    bool keepSplitBox = false;     // the scroll bar is gone, the split box stays as it was
};

// The bottom ruler, from the left: the buttons (16 pixels with the ruler-button bit, the second
// one pixel over the first), the elements, the scroll bar from one pixel before the elements'
// end to the right edge less the split box and the right ruler's corner (plus one pixel of
// overlap), the split box from one pixel before the scroll bar's end.
BottomRulerLayout LayOutBottomRuler(const BottomRulerInput& input);

// The rectangle of the element at `index` laid out from `elementsStart`, each element as wide
// as its width, full height of the client; empty for an index outside the list.
plat::gfx::Rect ElementRectAt(const plat::gfx::Rect& client, int32_t elementsStart, std::span<const int32_t> widths,
                              int32_t index);

}  // namespace vlk
