#pragma once
// The colour a shading paints: a shading of some per cent is that share of its colour over
// white, so that 10 is a light tint and 100 the colour itself (percents held to 0 to 100). The
// cells of ruled-line tables and the shaded characters paint the same shading alike.

#include <algorithm>
#include <cstdint>

#include "platform/gfx/colour.h"

namespace vlk {

inline plat::gfx::Colour ShadingColour(plat::gfx::Colour colour, int32_t percent) {
    return plat::gfx::MixColours(colour, plat::gfx::kWhite, 100 - std::clamp(percent, 0, 100));
}

}  // namespace vlk
