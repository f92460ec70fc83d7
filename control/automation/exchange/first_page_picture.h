#pragma once
// The picture of a document's first page that the control hands to its container: the page
// drawn as it prints, with every display mark, screen guide, grid and ruler switched off, recorded
// as a picture and kept as a PNG image behind a small header that gives the page's size.
//
// The block is a picture block of platform/gfx/picture_block.h whose extent is the page's size.
// The image shows the page at screen resolution, scaled down so that no side exceeds
// kPagePictureMaxSide pixels.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/base/global_block.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/picture_block.h"

namespace vlk {

class CVireonControl;

inline constexpr uint32_t kPagePictureTag = plat::gfx::kPictureBlockTag;
inline constexpr uint32_t kPagePictureVersion = plat::gfx::kPictureBlockVersion;
inline constexpr size_t kPagePictureHeaderSize = plat::gfx::kPictureBlockHeaderSize;
inline constexpr int32_t kPagePictureMaxSide = 2048;

// What a picture block holds: the page size (hundredths of a millimetre) and the PNG image.
struct PagePicture {
    plat::gfx::Size page;
    std::span<const uint8_t> image;
};

// Draws the first page of the control's document into a new picture block. The control's own
// view settings are not touched (the drawing works on a copy). A null block when the control
// has no layout, the first page has no paper, or drawing, encoding or memory fails.
[[nodiscard]] plat::GlobalBlock DrawFirstPagePicture(CVireonControl& control);

// Reads the bytes of a picture block; nothing when they are not one (wrong tag or version, a
// page side below 1, an image length beyond the bytes). The image points into bytes.
[[nodiscard]] std::optional<PagePicture> ReadPagePicture(std::span<const uint8_t> bytes);

}  // namespace vlk
