#pragma once
// The patterns of extended-pen kinds and of brush kinds.
//
// Extended pens: the pen's width is a band that its lines share, each line and each gap between
// them (2n - 1 parts for n lines) one part, at least one pixel each.
//   kind  lines  dashes            kind  lines  dashes
//   1     1      solid             9     2      dash
//   2     2      solid             10    1      dash dot (chain)
//   3     3      solid             11    2      dash dot
//   4     1      dot               12    1      dash dot dot
//   5     2      dot               13    2      dash dot dot
//   6     3      dot               14    1      solid (extra bold)
//   7     1      solid (bold)      15    1      solid (light)
//   8     1      dash              16    1      solid (band)
// Kind 0 and kinds outside 1 to 16 draw nothing. The widths of bold and light kinds come from
// the callers' factor tables; the device draws every kind at the width it is given.
//
// Brushes: kind 16 solid; 0 horizontal, 1 vertical, 2 rising and 3 falling hatch, 4 cross and
// 5 diagonal cross; 6 to 15 ordered dot screens covering 6 to 58 of the 64 pixels of the cell.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gfx/gdi_objects.h"

namespace plat::gfx {

struct ExtPenStyle {
    int32_t lines = 0;  // parallel lines; 0 draws nothing
    PenStyle dashes = PenStyle::kSolid;
};

// The style of a kind; lines 0 for kind 0 and kinds outside the table.
ExtPenStyle ExtPenStyleOf(int32_t kind);

// The dashes of a pen style in pen widths (on, off, on, ...); empty for solid and null pens.
std::span<const double> PenDashes(PenStyle style);

// The 8 rows of a brush kind's cell (bit 7 the leftmost pixel), fixed to device pixel (0, 0);
// nothing for the solid kind and kinds outside 0 to 15.
using BrushPatternRows = std::array<uint8_t, 8>;
std::optional<BrushPatternRows> BrushPatternOf(int32_t kind);
// Whether device pixel (x, y) takes the brush colour under the rows.
inline bool PatternCovers(const BrushPatternRows& rows, int32_t x, int32_t y) {
    return (rows[static_cast<size_t>(y & 7)] >> (7 - (x & 7))) & 1;
}

}  // namespace plat::gfx
