#pragma once
// A font as a printer page keeps it in its text state: part 1 the alignment, part 2 the text
// colour, part 3 the background colour (32-bit words), part 4 the 104-byte font record (the
// font description's first bytes: sizes, turn, weight, style bytes, face name), part 5 eight
// 32-bit words: vertical flag, outline kind, outline colour, shadow offset x and y, shadow
// colour and two zero words. Parts 6 to 9 stay zero. All little-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gfx/gdi_objects.h"

namespace plat::gfx {

struct TextStateImage {
    std::array<int32_t, 3> words{};  // text colour, background colour, alignment
    std::array<uint8_t, 104> record{};
    std::array<uint8_t, 32> effects{};
};

TextStateImage StoreTextState(const Font& font);
// The font of a state; nothing while its font record is all zero (no font was set).
std::optional<Font> LoadTextState(const TextStateImage& image);

}  // namespace plat::gfx
