#pragma once
// Colours as the callers pass them: 0x00BBGGRR, red in the low byte.

#include <array>
#include <cstdint>

namespace plat::gfx {

using Colour = uint32_t;

constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;

constexpr uint8_t RedOf(Colour c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GreenOf(Colour c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(Colour c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }
constexpr Colour MakeColour(uint8_t r, uint8_t g, uint8_t b) {
    return Colour{r} | (Colour{g} << 8) | (Colour{b} << 16);
}

// The pixel word of an RGB24 image surface (0x00RRGGBB) and back.
constexpr uint32_t PixelOf(Colour c) {
    return (uint32_t{RedOf(c)} << 16) | (uint32_t{GreenOf(c)} << 8) | BlueOf(c);
}
constexpr Colour ColourOfPixel(uint32_t p) {
    return MakeColour(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
}

// The colour a bitmap of the given bits per pixel can hold: 1 black or white by brightness,
// 3 each channel on or off, 8 three bits of red and green and two of blue, 24 unchanged.
Colour ReduceColour(Colour colour, int bitsPerPixel);

// The standard 256-colour palette: every colour an 8-bit bitmap holds, entry (r << 5 | g << 2 | b)
// for three bits of red and green and two of blue.
std::array<Colour, 256> StandardPalette();

// A colour with this bit set is palette-relative: drawn as the nearest entry of the palette
// selected into the device (as the plain colour where no palette is selected).
constexpr Colour kPaletteRelative = 0x02000000;
constexpr Colour PaletteRelative(Colour c) { return (c & 0xFFFFFF) | kPaletteRelative; }
constexpr bool IsPaletteRelative(Colour c) { return (c & kPaletteRelative) != 0; }

// The colour mix: colour moved towards `toward` by percent (0 unchanged, 100 gives toward),
// channel by channel, rounded to nearest; percents outside 0 to 100 are held to that range.
// Lightening a colour by a shade of 30 is MixColours(c, kWhite, 30).
Colour MixColours(Colour colour, Colour toward, int32_t percent);

// A logical palette of 256 entries.
struct Palette {
    std::array<Colour, 256> entries{};
    // The standard palette's entries.
    static Palette Standard();
    // The entry nearest to the colour's RGB part (least squared distance, first entry on ties).
    Colour Nearest(Colour colour) const;
    friend bool operator==(const Palette&, const Palette&) = default;
};

}  // namespace plat::gfx
