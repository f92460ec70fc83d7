#pragma once
// The small pictures of the rulers drawn pixel by pixel: the 3D colours, the digits of the
// scale, the marker shapes, and the inversion by which drag images and the drag line come and
// go (inverting twice leaves the pixels as they were).

#include <cstdint>
#include <vector>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace plat::gfx {
class Device;
}

namespace vlk {

// The system's 3D colours of the rulers' frames and backgrounds.
struct RulerColours {
    plat::gfx::Colour face;
    plat::gfx::Colour light;
    plat::gfx::Colour highlight;
    plat::gfx::Colour shadow;
    plat::gfx::Colour darkShadow;
};
RulerColours SystemRulerColours();

// Fills each rectangle in the colour.
void FillRects(plat::gfx::Device& device, const std::vector<plat::gfx::Rect>& rects, plat::gfx::Colour colour);
// A line of pixels from one point to another along one axis (both ends drawn as a rectangle
// of one pixel across).
void FillLine(plat::gfx::Device& device, plat::gfx::Point from, plat::gfx::Point to, plat::gfx::Colour colour);

// Digits are 4 pixels wide and 6 high upright, 6 wide and 4 high turned a quarter.
inline constexpr int32_t kDigitWidth = 4;
inline constexpr int32_t kDigitHeight = 6;
inline constexpr int32_t kDigitStep = 5;
// The pixels of a digit's picture, upright (or turned), with its top-left corner at `at`.
std::vector<plat::gfx::Rect> DigitPixels(int32_t digit, plat::gfx::Point at, bool turned);
// The pixels of a scale number beside its tick (along the ruler), its digits at `across`:
// upright digits leftward from the lowest one, whose left edge lies 2 pixels before the tick
// for one digit, on it for two and 3 pixels after it for three; on a vertical ruler turned
// digits downward from the lowest, starting 2, 4 or 7 pixels before the tick. Numbers below
// 0 or from 1000 on have no pixels.
std::vector<plat::gfx::Rect> LabelPixels(int64_t value, int32_t tick, int32_t across, bool vertical);
// The pixels of a marker's picture inside its rectangle (rows of its shape).
std::vector<plat::gfx::Rect> MarkerPixels(int32_t kind, const plat::gfx::Rect& rect, bool vertical);

// The pixels of the comment line's glyph mark (7 x 11), centred in `rect` (its column across
// the ruler, the line along it), shrunk to a square of the line's height on a lower line.
std::vector<plat::gfx::Rect> CommentMarkPixels(const plat::gfx::Rect& rect);

// Inverts the pixels of the rectangles in the window's client area (clipped to it).
void InvertWindowPixels(plat::win::WindowHandle window, const std::vector<plat::gfx::Rect>& rects);

}  // namespace vlk
