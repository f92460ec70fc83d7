/*
 * Turns a drawing into the forms in which a picture is handed over. RecordPicture plays the
 * drawing into a recorder, and the resulting picture can then become a metafile picture block, a
 * picture block around a PNG image, or a 24-bit DIB. PixelSizeOfExtent sets the pixel size for the
 * recording and for the PNG, while the DIB functions take theirs from the caller. Both MakeDib
 * overloads share WriteDib and differ in where the rows come from and in who holds the memory.
 * Failure shows as a null, zero or empty result.
 */
#include "platform/objects/picture_media.h"

#include <algorithm>
#include <cstddef>

#include "platform/gfx/devices.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/picture_image.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/util/byte_order.h"

namespace plat::objects {
namespace {

// 96 dots an inch in dots a metre.
constexpr int32_t kDibDotsPerMetre = 3780;

// Adding half an inch's units rounds to the nearest pixel: 5000 gives (480000 + 1270) / 2540 =
// 189. The product is formed in 64 bits because a large extent times 96 overflows 32. Tiny
// extents, such as 10, would round to 0 and are raised to 1.
int32_t PixelsOf(int32_t himetric) {
    const int64_t pixels = (int64_t{himetric} * kPixelsPerInch + kHiMetricPerInch / 2) / kHiMetricPerInch;
    return static_cast<int32_t>(std::clamp<int64_t>(pixels, 1, INT32_MAX));
}

// Rounds the row up to a multiple of 4 bytes: a width of 5 takes 15 bytes of pixels and a stride
// of 16.
size_t DibStride(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

size_t DibSize(int32_t width, int32_t height) {
    return kDibHeaderSize + DibStride(width) * static_cast<size_t>(height);
}

// Writes the header and the rows of a DIB of the sides into `bytes` (DibSize of them); rowOf(y)
// gives the pixels of row y, top row first.
template <typename RowOf>
void WriteDib(uint8_t* bytes, int32_t width, int32_t height, const RowOf& rowOf) {
    const size_t stride = DibStride(width);
    const size_t imageSize = stride * static_cast<size_t>(height);
    // The last eight header bytes and the padding at the row ends are not stored below, so this
    // fill is what gives them a defined value.
    std::fill_n(bytes, kDibHeaderSize + imageSize, uint8_t{0});
    StoreLittle<uint32_t>(bytes, kDibHeaderSize);
    StoreLittle<int32_t>(bytes + 4, width);
    StoreLittle<int32_t>(bytes + 8, height);  // positive: the bottom row comes first
    StoreLittle<uint16_t>(bytes + 12, 1);      // planes
    StoreLittle<uint16_t>(bytes + 14, 24);     // bits per pixel
    StoreLittle<uint32_t>(bytes + 16, 0);      // no compression
    StoreLittle<uint32_t>(bytes + 20, static_cast<uint32_t>(imageSize));
    StoreLittle<int32_t>(bytes + 24, kDibDotsPerMetre);
    StoreLittle<int32_t>(bytes + 28, kDibDotsPerMetre);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = rowOf(y);
        // Flips the rows: with a height of 3, row 0 goes to the third place and row 2 to the
        // first.
        uint8_t* out = bytes + kDibHeaderSize + stride * static_cast<size_t>(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            // The low byte goes out first and the top byte is dropped: 0x3C78D2 is stored as D2 78
            // 3C.
            const uint32_t pixel = row[x];
            out[3 * x] = static_cast<uint8_t>(pixel);
            out[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
        }
    }
}

}  // namespace

gfx::Size PixelSizeOfExtent(gfx::Size himetric) {
    int64_t width = PixelsOf(std::max(himetric.width, 1));
    int64_t height = PixelsOf(std::max(himetric.height, 1));
    const int64_t longer = std::max(width, height);
    if (longer > kMaxDibSide) {
        // Both sides shrink by the same ratio, taken before either changes: 4096 by 1000 becomes
        // 2048 by 500. A very thin side that would reach 0 stays at 1.
        width = std::max<int64_t>(1, width * kMaxDibSide / longer);
        height = std::max<int64_t>(1, height * kMaxDibSide / longer);
    }
    return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

std::unique_ptr<gfx::Picture> RecordPicture(gfx::Size himetric, const PictureDrawer& draw) {
    if (himetric.width <= 0 || himetric.height <= 0) return nullptr;
    const gfx::Size pixels = PixelSizeOfExtent(himetric);
    const gfx::Rect bounds{0, 0, pixels.width, pixels.height};
    auto recorder = gfx::PictureDevice::Create(bounds, 1);
    // A drawer that reports failure discards the whole recording, so no half-drawn picture gets
    // out.
    if (!recorder || !draw(*recorder, bounds)) return nullptr;
    return recorder->EndPicture();
}

GlobalHandle MakeMetafilePict(std::shared_ptr<const gfx::Picture> picture, gfx::Size himetric) {
    const gfx::MetafileHandle metafile = gfx::AddMetafile(std::move(picture));
    if (metafile == 0) return 0;
    const GlobalHandle block =
        gfx::MakeMetafilePictBlock({gfx::kMappingAnisotropic, himetric.width, himetric.height, metafile});
    // Without a block nothing would carry the new handle to the caller, so the metafile is removed
    // again.
    if (block == 0) gfx::DeleteMetafile(metafile);
    return block;
}

std::vector<uint8_t> MakePictureBits(const gfx::Picture& picture, gfx::Size himetric) {
    if (himetric.width < 1 || himetric.height < 1) return {};
    const std::vector<uint8_t> png = gfx::EncodePicturePng(picture, PixelSizeOfExtent(himetric), gfx::kWhite);
    return png.empty() ? std::vector<uint8_t>() : gfx::MakePictureBlock(himetric, png);
}

std::vector<uint8_t> MakeDib(const gfx::ImagePixels& pixels) {
    // The count is checked because the row lookup below indexes by width with no bounds check of
    // its own.
    if (pixels.width < 1 || pixels.height < 1 ||
        pixels.rgb.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height)) {
        return {};
    }
    std::vector<uint8_t> dib(DibSize(pixels.width, pixels.height));
    WriteDib(dib.data(), pixels.width, pixels.height, [&pixels](int32_t y) {
        return pixels.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.width);
    });
    return dib;
}

GlobalHandle MakeDib(const gfx::Picture& picture, gfx::Size pixels) {
    // An oversized request is refused here, not scaled down as PixelSizeOfExtent does.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > kMaxDibSide || pixels.height > kMaxDibSide) return 0;
    const gfx::Rect bounds{0, 0, pixels.width, pixels.height};
    auto bitmap = gfx::CreateBitmapDevice(bounds, 24, gfx::kWhite);
    if (!bitmap || !bitmap->DrawPicture(bounds, picture) || !bitmap->Pixels()) return 0;
    gfx::PixelSurface& surface = *bitmap->Pixels();
    // The rows are read straight from the surface below, so pending drawing has to reach it first.
    surface.Flush();
    const GlobalHandle block = GlobalAlloc(DibSize(pixels.width, pixels.height));
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    if (!bytes) return 0;
    WriteDib(bytes, pixels.width, pixels.height, [&surface](int32_t y) { return surface.Row(y); });
    static_cast<void>(GlobalUnlock(block));
    return block;
}

}  // namespace plat::objects
