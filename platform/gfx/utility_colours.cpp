#include "platform/gfx/utility_colours.h"

#include <array>
#include <cstddef>

namespace plat::gfx {

namespace {

// The sixteen colours of the table, in the library's numbering.
constexpr std::array<Colour, 16> kTable = {
    0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00,
    0xC0C0C0, 0x808080, 0x000080, 0x008000, 0x800000, 0x008080, 0x800080, 0x808000,
};

}  // namespace

Colour UtilityColour(int32_t number) {
    return number >= 0 && static_cast<size_t>(number) < kTable.size() ? kTable[static_cast<size_t>(number)] : kBlack;
}

}  // namespace plat::gfx
