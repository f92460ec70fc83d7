#pragma once
// The GIF library "vlgif.dll": our own module that turns an 8-bit device-independent bitmap into
// GIF data (giflib). Entries, bound by name:
//
//   GFCConvertBmpToGif (const uint8_t* bitmap, mode, GifConversion* result)
//       bitmap: a packed bitmap (the 40-byte header, 256 palette entries of blue, green, red
//       and a reserved byte, then the pixel rows bottom-up, each padded to 4 bytes); mode 1.
//       Fills result; answers its status: 0, or kGifConversionFailed (a bitmap that is not an
//       8-bit one of at most kMaxGifSide a side, another mode, an encoding failure) with no data.
//   GFCReleaseBmpToGif (GifConversion* result)   frees the data of a result; answers 0
//
// The bitmap is read only as far as its header says and no further than kMaxGifSide pixels a
// side; its caller vouches for that many bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kGifLibraryName = "vlgif.dll";
inline constexpr int32_t kGifConversionFailed = -2;
inline constexpr int32_t kMaxGifSide = 8192;
inline constexpr size_t kBitmapHeaderSize = 40;
inline constexpr size_t kBitmapPaletteEntries = 256;

struct GifConversion {
    int32_t status = kGifConversionFailed;
    uint8_t* data = nullptr;  // owned by the library until GFCReleaseBmpToGif
    uint32_t size = 0;
};

// The sizes of a packed bitmap. Palette entries: the used-colour count when set, none for 24
// bits, else 2 to the bit count.
[[nodiscard]] constexpr size_t BitmapPaletteCount(uint32_t bits, uint32_t coloursUsed) {
    if (coloursUsed != 0) return coloursUsed;
    return bits >= 24 ? 0 : size_t{1} << bits;
}
// Bytes of one row: ((bits × width + 31) ÷ 32) × 4.
[[nodiscard]] constexpr size_t BitmapRowStride(uint32_t bits, uint32_t width) {
    return ((static_cast<size_t>(bits) * width + 31) / 32) * 4;
}
[[nodiscard]] constexpr size_t BitmapImageSize(uint32_t bits, uint32_t width, uint32_t height) {
    return height * BitmapRowStride(bits, width);
}
[[nodiscard]] constexpr size_t BitmapSize(uint32_t bits, uint32_t width, uint32_t height, uint32_t coloursUsed) {
    return kBitmapHeaderSize + 4 * BitmapPaletteCount(bits, coloursUsed) + BitmapImageSize(bits, width, height);
}

// Registers the module in the table unless a module of that name is there already; true when
// the name can be loaded afterwards.
[[nodiscard]] bool EnsureGifLibraryRegistered(ModuleTable& table);

}  // namespace plat
