#pragma once
// The utility library's table of numbered colours that the views paint with (number 9 is the
// desk around the papers of the print-image view).

#include <cstdint>

#include "platform/gfx/colour.h"

namespace plat::gfx {

inline constexpr int32_t kUtilityColourDesk = 9;

// The colour of a number of the table; black for a number outside it.
Colour UtilityColour(int32_t number);

}  // namespace plat::gfx
