#pragma once
// The mark drawn at the anchor of middle-button panning: a small dot with a triangle on each
// side along the axis the sheet pans on (bitmap 289 up and down, 290 left and right). It is
// drawn by inverting the sheet's pixels, so drawing it twice leaves them as they were.

#include <cstdint>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

inline constexpr uint32_t kPanMarkVertical = 289;
inline constexpr uint32_t kPanMarkHorizontal = 290;

// The mark's pixels as offsets from the anchor; none for another id.
std::vector<plat::gfx::Point> PanMarkPixels(uint32_t bitmapId);
// Inverts the mark's pixels around a client point of the window (clipped to the window).
void InvertPanMark(plat::win::WindowHandle window, plat::gfx::Point anchor, uint32_t bitmapId);

}  // namespace vlk
