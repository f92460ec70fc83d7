#pragma once
// Conversions between the picture forms of an embedded object's presentation: packed DIBs
// (a 40-byte info header or a 12-byte core header, the colour table and the bits), metafile
// pictures (platform/gfx/metafile.h; their bits are picture blocks), "VLSnapShot32" pictures
// (picture blocks of platform/gfx/picture_block.h, extents in hundredths of a millimetre) and the older picture
// form inside a "VLSnapShot" block (a picture block whose extent is in 1/40 mm). Every
// converter answers a new block the caller owns, or a null block; none changes its source.
// Device bitmaps, palettes and enhanced metafiles: gdi_picture_conversions.h.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/global_block.h"
#include "platform/gfx/device_bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/picture_block.h"
#include "platform/objects/picture_media.h"

namespace vlk {

inline constexpr uint32_t kDibInfoHeaderSize = plat::objects::kDibHeaderSize;
inline constexpr uint32_t kDibCoreHeaderSize = 12;
inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiBitfields = 3;
// The extent a metafile picture gets when its "VLSnapShot32" picture gives none.
inline constexpr int32_t kUnmeasuredPictureExtent = 1000;

// The colours of a DIB's colour table by its header; 0 for a header of another size.
uint32_t DibColorCount(std::span<const uint8_t> dib);
// The bytes of a DIB's colour table (with the masks of a bit-field DIB); 0 for a header of
// another size.
uint32_t DibColorTableSize(std::span<const uint8_t> dib);
// The DIB's colour table as palette entries (DibColorCount of them, red, green and blue swapped
// into palette order, flags 0); empty for a DIB without one or whose table is cut short.
[[nodiscard]] plat::gfx::PaletteEntries DibColorTable(std::span<const uint8_t> dib);

// What a device bitmap's header is made from.
struct BitmapDescription {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 24;
};
// The zero-filled info header of a DIB of the bitmap, with room for its colour table: the depth
// planes x bits gives 1 bit (2 colours), up to 4 gives 4 bits (16), up to 8 gives 8 bits (256);
// above 8 gives 24 bits, or with `keepDepth` 16 bits up to 16, 32 above 24 and else 24, none of
// them with a colour table. The resolution is the device's dots per inch as dots per metre. Null
// when memory runs out. (Device bitmaps here are 24-bit: their DIBs take the 24-bit header.)
[[nodiscard]] plat::GlobalBlock MakeBitmapInfoHeader(const BitmapDescription& bitmap, bool keepDepth,
                                                     int32_t dotsPerInch = plat::objects::kPixelsPerInch);
// The pixels of a packed DIB (1, 4, 8, 16, 24 or 32 bits, uncompressed or bit fields);
// nothing for a header of another size, another depth or compression, sides below 1 or above
// kMaxPictureImageSide, or bits shorter than the sides need.
[[nodiscard]] std::optional<plat::gfx::ImagePixels> ReadDib(std::span<const uint8_t> dib);
// The DIB's size in pixels (the height's absolute value); nothing for a header of another size.
[[nodiscard]] std::optional<plat::gfx::Size> DibPixelSize(std::span<const uint8_t> dib);

// Pixels at the screen's 96 per inch as hundredths of a millimetre (rounded down), and back
// (rounded to nearest, so that a pixel count survives the round trip).
int32_t PixelsToHimetric(int32_t pixels);
int32_t HimetricToPixels(int32_t himetric);

// The extent a "VLSnapShot32" picture gives; nothing when its header is damaged or gives a side
// below 1.
[[nodiscard]] std::optional<plat::gfx::Size> SnapShot32Extent(std::span<const uint8_t> picture);

// The bits of a metafile: its picture at the extent given (hundredths of a millimetre), as a
// picture block whose image has the extent's pixels at 96 per inch (at most
// plat::objects::kMaxDibSide a side; plat::objects::MakePictureBits); empty for a handle that is
// not live or an extent below 1.
[[nodiscard]] std::vector<uint8_t> GetMetafileBits(plat::gfx::MetafileHandle metafile, plat::gfx::Size extent);
// A metafile of bits (a picture block); 0 when they are not one or memory runs out.
[[nodiscard]] plat::gfx::MetafileHandle SetMetafileBits(std::span<const uint8_t> bits);
// A metafile picture block of mapping mode 8 naming the metafile; 0 (the metafile deleted) when
// memory runs out.
[[nodiscard]] plat::GlobalHandle MakeMetafilePictOf(plat::gfx::MetafileHandle metafile, plat::gfx::Size extent);

[[nodiscard]] plat::GlobalBlock DibToSnapShot32(std::span<const uint8_t> dib);
[[nodiscard]] plat::GlobalBlock SnapShot32ToDib(std::span<const uint8_t> picture);
// A metafile picture of mapping mode 8 at the picture's extent, kUnmeasuredPictureExtent each
// way when the picture gives none (its image is then shown at that extent).
[[nodiscard]] plat::GlobalBlock SnapShot32ToMetafilePict(std::span<const uint8_t> picture);
// The picture of a metafile picture at the picture's extents (each at least 1), else at the
// metafile's own.
[[nodiscard]] plat::GlobalBlock MetafilePictToSnapShot32(plat::GlobalHandle metafilePict);
// A metafile picture of the DIB that selects the DIB's colour table as its palette.
[[nodiscard]] plat::GlobalBlock DibToMetafilePict(std::span<const uint8_t> dib);
[[nodiscard]] plat::GlobalBlock MetafilePictToDib(plat::GlobalHandle metafilePict);

// The older picture form: the same image with its extent in 1/40 mm.
[[nodiscard]] plat::GlobalBlock SnapShot32ToOldPicture(std::span<const uint8_t> picture);
// A "VLSnapShot32" picture of an older picture, at the older picture's extent or, for a target
// whose sides both exceed 100 units of 1/40 mm and differ from it, at the target's.
[[nodiscard]] plat::GlobalBlock OldPictureToSnapShot32(std::span<const uint8_t> oldPicture,
                                                       const plat::gfx::Rect* target);
// The older picture's extent in 1/40 mm; nothing when it gives none.
[[nodiscard]] std::optional<plat::gfx::Size> OldPictureExtent(std::span<const uint8_t> oldPicture);

}  // namespace vlk
