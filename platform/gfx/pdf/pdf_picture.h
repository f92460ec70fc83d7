#pragma once
// A recorded picture for a PDF page: rendered into pixels (the recording is cairo's own) at the
// page's resolution, or coarser so that no picture takes more than kMaxPicturePixels (nor a side
// longer than an image surface may have).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/picture.h"

namespace plat::gfx::pdf {

// About two megapixels: a whole A4 page at 600 dots an inch is drawn at some 150.
constexpr int64_t kMaxPicturePixels = int64_t{2} << 20;

struct PictureImage {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;    // 3 bytes a pixel, rows top down
    std::vector<uint8_t> alpha;  // one byte a pixel; empty when every pixel is opaque
};

// The part `visible` (device pixels, within target) of the picture stretched into target;
// nothing when the part is empty or its pixels cannot be allocated.
std::optional<PictureImage> RenderPicture(const Picture& picture, const Rect& target, const Rect& visible);

}  // namespace plat::gfx::pdf
