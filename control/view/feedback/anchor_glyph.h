#pragma once
// The picture of the frame-anchor mark: 16 by 16 pixels, one row a word with the leftmost pixel
// in the high bit. Set bits are drawn black over the view's background.

#include <array>
#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

inline constexpr int32_t kAnchorGlyphPixels = 16;
inline constexpr std::array<uint16_t, kAnchorGlyphPixels> kAnchorGlyph = {
    0x0000, 0x0180, 0x0240, 0x0240, 0x0180, 0x0FF0, 0x0180, 0x0180,
    0x0180, 0x0180, 0x2184, 0x3186, 0x1998, 0x0FF0, 0x03C0, 0x0000,
};

// Hands `fill` each run of set pixels of the picture as a one-pixel-high rectangle, the
// picture's top-left corner at `corner`.
template <class Fill>
void ForEachAnchorGlyphRun(plat::gfx::Point corner, Fill fill) {
    for (int32_t row = 0; row < kAnchorGlyphPixels; ++row) {
        const uint16_t bits = kAnchorGlyph[static_cast<size_t>(row)];
        for (int32_t column = 0; column < kAnchorGlyphPixels;) {
            if ((bits & (0x8000u >> column)) == 0) {
                ++column;
                continue;
            }
            int32_t end = column;
            while (end < kAnchorGlyphPixels && (bits & (0x8000u >> end)) != 0) ++end;
            fill(plat::gfx::Rect{corner.x + column, corner.y + row, corner.x + end, corner.y + row + 1});
            column = end;
        }
    }
}

}  // namespace vlk
