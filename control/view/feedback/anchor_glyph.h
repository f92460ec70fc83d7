#pragma once
// The picture of the frame-anchor mark: 16 by 16 pixels, one row a word with the leftmost pixel
// in the high bit. Set bits are drawn black over the view's background.

#include <array>
#include <cstdint>

namespace vlk {

inline constexpr std::array<uint16_t, 16> kAnchorGlyph = {
    0x0000, 0x0180, 0x0240, 0x0240, 0x0180, 0x0FF0, 0x0180, 0x0180,
    0x0180, 0x0180, 0x2184, 0x3186, 0x1998, 0x0FF0, 0x03C0, 0x0000,
};

}  // namespace vlk
