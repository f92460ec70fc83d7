#pragma once
// A recorded picture kept as bytes: its extent in hundredths of a millimetre and a PNG image of
// it. This is the byte form in which recorded pictures travel (presentation snapshots, metafile
// bits, the control's page picture) and from which they are replayed.
//
// Layout, little-endian: the tag "PGPC", u32 version 1, i32 width and i32 height in hundredths
// of a millimetre, u32 image length n, then the n bytes of the PNG image.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/picture_image.h"

namespace plat::gfx {

inline constexpr uint32_t kPictureBlockTag = 0x43504750;  // "PGPC"
inline constexpr uint32_t kPictureBlockVersion = 1;
inline constexpr size_t kPictureBlockHeaderSize = 20;

// What a picture block holds; the image points into the block's bytes.
struct PictureBlockView {
    Size extent;
    std::span<const uint8_t> image;
};

// Nothing when the bytes are not a picture block (wrong tag or version, a side below 1, an
// image length beyond the bytes).
[[nodiscard]] std::optional<PictureBlockView> ReadPictureBlock(std::span<const uint8_t> bytes);
// The bytes of a picture block. May throw std::bad_alloc.
[[nodiscard]] std::vector<uint8_t> MakePictureBlock(Size extent, std::span<const uint8_t> png);

// Pixels of an image, rows top-down, each 0x00RRGGBB.
struct ImagePixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> rgb;
};

// The pixels of a PNG image; nothing when it is not one, a side is above kMaxPictureImageSide, or
// its pixels are more than its compressed bytes can expand to (so a small forged file cannot ask
// for a large allocation).
[[nodiscard]] std::optional<ImagePixels> DecodePng(std::span<const uint8_t> png);
// The PNG file of the pixels; empty when a side is below 1 or above kMaxPictureImageSide, the
// pixel count does not match or encoding fails.
[[nodiscard]] std::vector<uint8_t> EncodePng(const ImagePixels& pixels);

// The picture a block holds, its image replayed over the block's extent (0, 0, width, height);
// null when the bytes are not a block or the image does not decode.
[[nodiscard]] std::unique_ptr<Picture> PictureOfBlock(std::span<const uint8_t> bytes);
// A picture of the pixels over (0, 0, width, height), each as opaque as its alpha byte (0
// transparent to 255 opaque); null when a side is below 1 or above kMaxPictureImageSide, or the
// pixel or alpha count does not match the sides.
[[nodiscard]] std::unique_ptr<Picture> PictureOfPixels(const ImagePixels& pixels, std::span<const uint8_t> alpha);

}  // namespace plat::gfx
