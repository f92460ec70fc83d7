#pragma once
// Conversions of the picture objects held by handle: device bitmaps and palettes
// (platform/gfx/device_bitmap.h) and enhanced metafiles (platform/gfx/enh_metafile.h), to and
// from packed DIBs, metafile pictures and "VLSnapShot32" pictures (picture_conversions.h). A
// device bitmap here is a 24-bit pixel buffer, the same on every device: a palette never changes
// its colours, and the graphics library's bitmap objects are device bitmaps too. Every converter
// answers a new handle or block the caller owns, or 0 / a null block; none changes its source.
//
// The bits of an enhanced metafile ("ENHMETA" snapshots): an 88-byte header, little-endian (u32
// type 1; u32 n, the bytes that follow the header; the frame rectangle, four i32 in hundredths of
// a millimetre; u32 signature " EMF"; u32 palette entries p; u32 picture-bits length m; zeros to
// 88), then the picture's bits (a picture block, m bytes), then p palette entries of four bytes
// (red, green, blue, flags); n = m + 4 p.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/global_block.h"
#include "platform/gfx/device_bitmap.h"
#include "platform/gfx/enh_metafile.h"
#include "platform/gfx/geometry.h"

namespace vlk {

inline constexpr uint32_t kEnhMetafileHeaderSize = 88;
inline constexpr uint32_t kEnhMetafileSignature = 0x464D4520;  // " EMF"

// ---- device bitmaps and palettes ----
// A bottom-up 24-bit DIB of the bitmap (no colour table); null for a handle that is not a live
// bitmap.
[[nodiscard]] plat::GlobalBlock BitmapToDib(plat::gfx::GdiPictureHandle bitmap);
// A bitmap of the DIB's pixels; 0 for a DIB that does not read (picture_conversions.h, ReadDib).
[[nodiscard]] plat::gfx::GdiPictureHandle DibToBitmap(std::span<const uint8_t> dib);
// The graphics library's bitmap object of a DIB: a device bitmap (DibToBitmap).
[[nodiscard]] plat::gfx::GdiPictureHandle DibToRirBitmap(std::span<const uint8_t> dib);
// The palette of the DIB's colour table (DibColorCount entries, red, green and blue swapped into
// palette order, flags 0); 0 for a DIB without one or whose table is cut short.
[[nodiscard]] plat::gfx::GdiPictureHandle DibToPalette(std::span<const uint8_t> dib);
// A new palette with the same entries; 0 for a handle that is not a live palette.
[[nodiscard]] plat::gfx::GdiPictureHandle CopyPalette(plat::gfx::GdiPictureHandle palette);
// The default palette of a device of the depth: none below 1 bit or at 16 and more; 2 entries
// (black, white) for 1; the 20 static colours for 2 to 4; a 256-entry colour cube for 5 to 15.
[[nodiscard]] plat::gfx::GdiPictureHandle CreateDefaultPalette(int32_t bitsPerPixel);
// The depth of the screen's devices (platform/gfx).
inline constexpr int32_t kScreenBitsPerPixel = 24;
// The screen's default palette: the screen has 24 bits a pixel here, so none.
[[nodiscard]] plat::gfx::GdiPictureHandle CreateDefaultScreenPalette();
// A copy of the system palette of a device of the depth: a device of 1 to 8 bits has one, the
// palette it starts with (its default palette); a deeper one, the screen here, has none (0).
[[nodiscard]] plat::gfx::GdiPictureHandle CreateSystemPalette(int32_t bitsPerPixel = kScreenBitsPerPixel);
// The palette the metafile picture's metafile selects; 0 when it selects none or the picture is
// not live.
[[nodiscard]] plat::gfx::GdiPictureHandle MetafilePictToPalette(plat::GlobalHandle metafilePict);
[[nodiscard]] plat::GlobalBlock BitmapToMetafilePict(plat::gfx::GdiPictureHandle bitmap);
[[nodiscard]] plat::GlobalBlock BitmapToSnapShot32(plat::gfx::GdiPictureHandle bitmap);
[[nodiscard]] plat::gfx::GdiPictureHandle SnapShot32ToBitmap(std::span<const uint8_t> picture);
[[nodiscard]] plat::gfx::GdiPictureHandle MetafilePictToBitmap(plat::GlobalHandle metafilePict);

// ---- enhanced metafiles ----
// The bits (layout above); empty for a handle that is not live.
[[nodiscard]] std::vector<uint8_t> GetEnhMetafileBits(plat::gfx::EnhMetafileHandle metafile);
// An enhanced metafile of bits; 0 when the header (its zeros included), the lengths or the
// picture bits do not hold.
[[nodiscard]] plat::gfx::EnhMetafileHandle SetEnhMetafileBits(std::span<const uint8_t> bits);
// The frame's width and height; nothing for a handle that is not live.
[[nodiscard]] std::optional<plat::gfx::Size> EnhMetafileExtent(plat::gfx::EnhMetafileHandle metafile);
// A metafile picture of mapping mode 8 at the frame's size.
[[nodiscard]] plat::GlobalBlock EnhMetafileToMetafilePict(plat::gfx::EnhMetafileHandle metafile);
// The picture at the frame's size.
[[nodiscard]] plat::GlobalBlock EnhMetafileToSnapShot32(plat::gfx::EnhMetafileHandle metafile);
[[nodiscard]] plat::GlobalBlock EnhMetafileToDib(plat::gfx::EnhMetafileHandle metafile);
[[nodiscard]] plat::gfx::GdiPictureHandle EnhMetafileToBitmap(plat::gfx::EnhMetafileHandle metafile);
// The metafile's own palette entries as a palette; 0 when it has none.
[[nodiscard]] plat::gfx::GdiPictureHandle EnhMetafileToPalette(plat::gfx::EnhMetafileHandle metafile);
// An enhanced metafile of the metafile picture's picture, framed by its extents (10000 each way
// when they are below 1), with the palette the metafile selects; 0 when the picture is not live.
[[nodiscard]] plat::gfx::EnhMetafileHandle MetafilePictToEnhMetafile(plat::GlobalHandle metafilePict);
// Through a metafile picture; the palette (0: the DIB's own, when it has one) goes with it.
[[nodiscard]] plat::gfx::EnhMetafileHandle DibToEnhMetafile(std::span<const uint8_t> dib, plat::gfx::GdiPictureHandle palette);
[[nodiscard]] plat::gfx::EnhMetafileHandle BitmapToEnhMetafile(plat::gfx::GdiPictureHandle bitmap,
                                                                plat::gfx::GdiPictureHandle palette);

}  // namespace vlk
