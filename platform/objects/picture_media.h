#pragma once
// An object's picture in the two forms it is handed over in: a metafile picture (a recorded
// picture by handle, platform/gfx/metafile.h) and a device-independent bitmap (a global block:
// the 40-byte header, then rows of 24-bit pixels, blue first, bottom row first, each row padded
// to 4 bytes). Sizes are in hundredths of a millimetre and become pixels at 96 dots an inch.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/picture_block.h"
#include "platform/util/global_memory.h"

namespace plat::objects {

// Draws a picture within bounds (logical coordinates of the device); false when a primitive
// failed.
using PictureDrawer = std::function<bool(gfx::Device& device, const gfx::Rect& bounds)>;

inline constexpr int32_t kHiMetricPerInch = 2540;
inline constexpr int32_t kPixelsPerInch = 96;
// The largest side a rendered bitmap takes, in pixels; larger extents are scaled down to it.
inline constexpr int32_t kMaxDibSide = 2048;
inline constexpr uint32_t kDibHeaderSize = 40;

// Pixels at 96 dots an inch for an extent in hundredths of a millimetre, each side at least 1
// and at most kMaxDibSide (keeping the proportions).
gfx::Size PixelSizeOfExtent(gfx::Size himetric);

// The drawing recorded as a picture of the extent; null when the extent is not positive or a
// primitive failed.
std::unique_ptr<gfx::Picture> RecordPicture(gfx::Size himetric, const PictureDrawer& draw);
// A metafile picture block (anisotropic, the extent) naming the picture under a new metafile
// handle; 0 when memory runs out or the picture is null.
[[nodiscard]] GlobalHandle MakeMetafilePict(std::shared_ptr<const gfx::Picture> picture, gfx::Size himetric);
// The bits of a recorded picture at an extent (hundredths of a millimetre): a picture block whose
// image is the picture on white at PixelSizeOfExtent's pixels; empty for an extent below 1 or when
// the image cannot be made. May throw std::bad_alloc.
[[nodiscard]] std::vector<uint8_t> MakePictureBits(const gfx::Picture& picture, gfx::Size himetric);
// A bottom-up 24-bit DIB of the pixels; empty when a side is below 1 or the pixel count does not
// match the sides. May throw std::bad_alloc.
[[nodiscard]] std::vector<uint8_t> MakeDib(const gfx::ImagePixels& pixels);
// The picture replayed on a white bitmap of `pixels` and stored as a DIB block; 0 when the
// size cannot be backed.
[[nodiscard]] GlobalHandle MakeDib(const gfx::Picture& picture, gfx::Size pixels);

}  // namespace plat::objects
