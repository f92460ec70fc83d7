#include "control/search/summary_interface.h"

#include <cstddef>

namespace vlk {

int32_t CSmIFace::GetLevelColour(int32_t level, plat::gfx::Colour& colour) const {
    if (level < 1 || level > static_cast<int32_t>(levels_.size())) return 1;
    colour = levels_[static_cast<size_t>(level - 1)];
    return 0;
}

int32_t CSmIFace::SetLevelColour(int32_t level, plat::gfx::Colour colour) {
    if (level < 1 || level > static_cast<int32_t>(levels_.size())) return 0;
    levels_[static_cast<size_t>(level - 1)] = colour;
    return 1;
}

}  // namespace vlk
