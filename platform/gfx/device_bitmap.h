#pragma once
// Device bitmaps and logical palettes: the picture objects a transfer medium of kind GDI object
// carries. Both are kept in one process-wide table by handle, so that such a medium is released
// by one call whatever it holds; handles are never 0 and never reused, so a stale or forged
// handle is refused. A device bitmap is a device-independent pixel buffer (24 bits a pixel,
// rows top-down), the same on every device here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/picture_block.h"

namespace plat::gfx {

using GdiPictureHandle = uintptr_t;

// One entry of a logical palette (palette order: red, green, blue, flags).
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};
using PaletteEntries = std::vector<PaletteEntry>;

// Keeps the pixels as a bitmap under a new handle; 0 for sides below 1, a pixel count that does
// not match the sides, or when memory runs out.
[[nodiscard]] GdiPictureHandle AddBitmap(ImagePixels pixels);
// The pixels of a live bitmap handle; null for any other handle (a palette's included).
std::shared_ptr<const ImagePixels> GetBitmap(GdiPictureHandle bitmap);
// Keeps the entries as a palette under a new handle; 0 for no entries or when memory runs out.
[[nodiscard]] GdiPictureHandle AddPalette(PaletteEntries entries);
// The entries of a live palette handle; null for any other handle.
std::shared_ptr<const PaletteEntries> GetPalette(GdiPictureHandle palette);
// The same object under a new handle; 0 for a handle that is not live.
[[nodiscard]] GdiPictureHandle DuplicateGdiPicture(GdiPictureHandle handle);
// Lets a bitmap or palette go; false when the handle is not live.
bool DeleteGdiPicture(GdiPictureHandle handle);
size_t LiveGdiPictureCount();

}  // namespace plat::gfx
