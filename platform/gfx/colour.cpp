/*
 * Reduces colours to what a bitmap depth can hold, looks them up in a palette and blends them.
 * Channels are reduced in integer arithmetic, and the standard palette uses the same scaling as
 * the 8-bit reduction, so each colour that reduction yields is an exact entry.
 */
#include "platform/gfx/colour.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace plat::gfx {

namespace {

// Keeps the top `bits` bits of a channel, spread back over the full range.
uint8_t KeepTopBits(uint8_t value, int bits) {
    const int levels = (1 << bits) - 1;
    const int kept = value >> (8 - bits);
    // For 200 and 3 bits, 200 >> 5 is 6 and 6 * 255 / 7 gives 218; the highest level comes back as
    // 255.
    return static_cast<uint8_t>(kept * 255 / levels);
}

}  // namespace

Colour ReduceColour(Colour colour, int bitsPerPixel) {
    const uint8_t r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    switch (bitsPerPixel) {
    case 1:
        // The weights add up to 1000, so the threshold is a grey of 128. Full green gives 149685
        // and turns white, full red gives 76245 and turns black.
        return (int{r} * 299 + int{g} * 587 + int{b} * 114) >= 128 * 1000 ? kWhite : kBlack;
    case 3:
        return MakeColour(KeepTopBits(r, 1), KeepTopBits(g, 1), KeepTopBits(b, 1));
    case 8:
        return MakeColour(KeepTopBits(r, 3), KeepTopBits(g, 3), KeepTopBits(b, 2));
    default:
        return colour & 0xFFFFFF;
    }
}

std::array<Colour, 256> StandardPalette() {
    const auto level = [](int value, int bits) { return static_cast<uint8_t>(value * 255 / ((1 << bits) - 1)); };
    std::array<Colour, 256> palette{};
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = MakeColour(level(i >> 5, 3), level((i >> 2) & 7, 3), level(i & 3, 2));
    return palette;
}

Palette Palette::Standard() { return Palette{StandardPalette()}; }

Colour Palette::Nearest(Colour colour) const {
    const auto square = [](int v) { return v * v; };
    Colour best = entries[0];
    int bestDistance = INT32_MAX;
    for (const Colour entry : entries) {
        const int distance = square(int{RedOf(entry)} - RedOf(colour)) + square(int{GreenOf(entry)} - GreenOf(colour)) +
                             square(int{BlueOf(entry)} - BlueOf(colour));
        // The largest distance is 3 * 255 * 255 = 195075, so an int holds it and the first entry
        // always replaces the starting value.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry;
        }
    }
    return best & 0xFFFFFF;
}

Colour MixColours(Colour colour, Colour toward, int32_t percent) {
    const int32_t p = std::clamp(percent, 0, 100);
    const auto mix = [p](uint8_t from, uint8_t to) {
        // Adding 50 rounds to nearest: from 0 to 255 at 30 percent is 7700 / 100 = 77.
        return static_cast<uint8_t>((from * (100 - p) + to * p + 50) / 100);
    };
    return MakeColour(mix(RedOf(colour), RedOf(toward)), mix(GreenOf(colour), GreenOf(toward)),
                      mix(BlueOf(colour), BlueOf(toward)));
}

}  // namespace plat::gfx
