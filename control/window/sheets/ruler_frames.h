#pragma once
// The 3-D frames of the small windows around a tile's sheet: the ruler buttons, the link box
// with its link picture, and the bottom ruler's element cells (a split box paints itself,
// control/window/tiles/tile_split_box.h). Each draws with the rulers' 3-D colours onto a
// device, in client coordinates.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "control/window/sheets/ruler_pixels.h"
#include "platform/gfx/geometry.h"

namespace plat::gfx {
class Device;
struct Font;
}  // namespace plat::gfx

namespace vlk {

// Lines through the points as a pen draws them: each segment (along one axis) ends one pixel
// before its end point.
void DrawPolyline(plat::gfx::Device& device, std::initializer_list<plat::gfx::Point> points, plat::gfx::Colour colour);
// A rectangle filled with `fill` inside a one-pixel `outline`.
void DrawOutlinedBox(plat::gfx::Device& device, const plat::gfx::Rect& rect, plat::gfx::Colour fill,
                     plat::gfx::Colour outline);

// The frame of a ruler button: raised, its face the light colour while pressed.
void DrawButtonFrame(plat::gfx::Device& device, const plat::gfx::Rect& client, bool pressed, const RulerColours& colours);

// The link state of a tile: 2 with a neighbour in the first link chain, 1 with one in the
// second, both added.
namespace link_state {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kLeftRight = 1;  // a left-right arrow
inline constexpr int32_t kUpDown = 2;     // an up-down arrow
inline constexpr int32_t kBoth = 3;       // a four-way arrow
}  // namespace link_state
// The link box: a sunken square with the link picture of the state (none for 0).
void DrawLinkBox(plat::gfx::Device& device, const plat::gfx::Rect& client, int32_t linkState, const RulerColours& colours);
// The pixels of a link picture (15 x 15 with its top-left corner at `at`); none for state 0.
std::vector<plat::gfx::Rect> LinkPicturePixels(int32_t linkState, plat::gfx::Point at);

// The frame of an element cell by style: 0 sunken, 1 raised, 2 dark all round, others none.
void DrawElementFrame(plat::gfx::Device& device, const plat::gfx::Rect& rect, int32_t style, const RulerColours& colours);
// An element's text in the button-text colour with the font, transparent, centred across the
// cell; along it right-aligned for alignment bit 2, else centred for bit 1, else left.
void DrawElementText(plat::gfx::Device& device, const plat::gfx::Rect& rect, std::u16string_view text,
                     const plat::gfx::Font* font, int32_t alignment);

}  // namespace vlk
