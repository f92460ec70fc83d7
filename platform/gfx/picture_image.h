#pragma once
// A recorded picture as a PNG image: replayed over a background into pixels of the size asked
// for and encoded.

#include <cstdint>
#include <vector>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/picture.h"

namespace plat::gfx {

// The largest side of an image EncodePicturePng makes.
inline constexpr int32_t kMaxPictureImageSide = 8192;

// The picture stretched over `pixels` (the background filling what it leaves blank), as the
// bytes of a PNG file. Empty when a side is below 1 or above kMaxPictureImageSide, or when the
// pixels or the encoding cannot be made.
std::vector<uint8_t> EncodePicturePng(const Picture& picture, Size pixels, Colour background);

}  // namespace plat::gfx
