#pragma once
// CHtmlGifRenderer: a stored picture rendered into an 8-bit bitmap of its size in screen pixels
// and turned into GIF data by the GIF library (platform/modules/html/gif_library.h), for the
// picture files the HTML export writes.
//
// A picture's size comes from its header: the extents (right - left, bottom - top) in the
// header's unit kind, scaled by its numerator and denominator pairs, made 0.01 mm and then
// screen pixels (96 a 25.4 mm). Unit kinds 2, 3 and 4 convert (value × numerator × 2540 ÷
// (denominator × 10), × 1000 ÷ denominator, × 100 ÷ denominator); any other kind gives pixels
// as they are. Sides of 1 to plat::kMaxGifSide pixels render; anything else fails.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/picture.h"

namespace vlk {

struct HtmlPictureHeader {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t unitKind = 0;
    int32_t xNumerator = 1;
    int32_t xDenominator = 1;
    int32_t yNumerator = 1;
    int32_t yDenominator = 1;
};

struct HtmlStoredPicture {
    HtmlPictureHeader header;
    std::shared_ptr<const plat::gfx::Picture> picture;
};

// The picture's extent in 0.01 mm for a converting unit kind; nothing for another kind, a zero
// denominator or a result beyond 32 bits.
[[nodiscard]] std::optional<plat::gfx::Size> PictureExtentInHimetric(const HtmlPictureHeader& header);
// The pixel size the picture renders at; nothing when a side is not 1 to plat::kMaxGifSide.
[[nodiscard]] std::optional<plat::gfx::Size> PicturePixelSize(const HtmlPictureHeader& header);

class CHtmlGifRenderer {
public:
    // The number of GIF bytes put in gif (0, gif empty, on failure).
    [[nodiscard]] static size_t RenderPictureToGif(const HtmlStoredPicture& picture, std::vector<uint8_t>& gif);
};

}  // namespace vlk
