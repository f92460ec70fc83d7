#pragma once
// Where a ruled-line object's anchor stands along its line. An anchor's x counts half pitches
// as the rows' line grids and the ruled-line cursor count them (2 x column + half + 1), so an
// object drawn from a place meets the grid's lines and the cursor drawn at that place.

#include <algorithm>
#include <cstdint>

#include "control/layout/line_services.h"

namespace vlk {

inline int32_t RuledObjectOffset(CALineServices& lines, int32_t line, int32_t x) {
    return lines.HalfPitchToOffset(line, std::max(x, 0));
}

}  // namespace vlk
