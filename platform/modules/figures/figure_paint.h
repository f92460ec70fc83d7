#pragma once
// Paints figure data onto a graphics device for VOV_draw. The device's logical units are
// document units (its mapping does any zoom), so library positions are turned back into
// document positions. The shape follows the figure's type: a line from the region's top-left
// to its bottom-right corner, an ellipse within the region, or for every other type the
// region's rectangle outline. The figure's style (figure_style.h) gives the pen's weight and
// colour, a line's arrow heads and the fill; without one the pen is the figure ink at the
// default width and nothing is filled.

#include <cstdint>
#include <span>

#include "platform/gfx/colour.h"
#include "platform/gfx/device.h"

namespace plat {

inline constexpr uint8_t kFigureTypeLine = 1;
inline constexpr uint8_t kFigureTypeEllipse = 2;
// The colour of a figure's line unless its style says another.
inline constexpr gfx::Colour kFigureInk = gfx::MakeColour(0, 0, 160);
// Its default pen width in document units (0.3 mm, the style's default weight).
inline constexpr int32_t kFigurePenWidth = 30;

// False when the device refuses the pen, the brush or the shape. `figure` is well formed.
bool PaintFigure(gfx::Device& device, std::span<const uint8_t> figure);

}  // namespace plat
