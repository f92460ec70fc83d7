/*
 * Turns a stored picture into GIF bytes in stages, each feeding the next. The header gives a pixel
 * size, the picture is painted with cairo onto a white surface of that size, and the surface's
 * colours are reduced to palette indices. These are packed into an in-memory bitmap, which the GIF
 * library converts. The result is copied into the caller's vector, and the library's buffer is
 * then released. No state outlives a call, and a failed stage ends the run with 0 and an empty
 * vector.
 */
#include "control/html/html_gif_renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

#include "control/core/runtime/runtime_library_entries.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/modules/html/gif_library.h"
#include "platform/util/byte_order.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

constexpr int64_t kScreenPixelsPerInch = 96;
constexpr int64_t kHimetricPerInch = 2540;

// Multiplies before the single division, so a fraction is cut off only once: kind 4 with value 3
// and ratio 1/2 gives 300 / 2 = 150.
std::optional<int32_t> ToHimetric(int64_t value, int32_t unitKind, int64_t numerator, int64_t denominator) {
    if (denominator == 0) return std::nullopt;
    int64_t scaled = 0;
    switch (unitKind) {
        case 2: scaled = value * numerator * 2540 / (denominator * 10); break;
        case 3: scaled = value * numerator * 1000 / denominator; break;
        case 4: scaled = value * numerator * 100 / denominator; break;
        default: return std::nullopt;
    }
    if (scaled < INT32_MIN || scaled > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(scaled);
}

int64_t HimetricToPixels(int64_t himetric) {
    // Adding half the divisor rounds a positive length to the nearest pixel: 100 gives (9600 +
    // 1270) / 2540 = 4, where plain division would give 3.
    return (himetric * kScreenPixelsPerInch + kHimetricPerInch / 2) / kHimetricPerInch;
}

// Up to 256 colours get a palette entry each; a picture with more maps onto a 6 × 6 × 6 cube.
struct Quantized {
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint8_t> indices;   // rows top-down
};

// Tries an exact palette first, numbering colours in the order they are met from the top left. If
// that fails, a second pass overwrites every index with a cube index, so nothing of the first
// attempt remains.
Quantized Quantize(const plat::gfx::PixelSurface& surface) {
    const plat::gfx::Size size = surface.Extent();
    Quantized out;
    out.indices.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    std::unordered_map<uint32_t, uint8_t> seen;
    bool exact = true;
    for (int32_t y = 0; y < size.height && exact; ++y) {
        const uint32_t* row = surface.Row(y);
        for (int32_t x = 0; x < size.width; ++x) {
            // The top byte is masked off so that pixels differing only there share one palette
            // entry.
            const uint32_t rgb = row[x] & 0xFFFFFF;
            auto [it, added] = seen.try_emplace(rgb, static_cast<uint8_t>(seen.size()));
            // The colour past the limit has an index that no longer fits eight bits, but the loop
            // leaves before storing it. The break ends only this row; the outer condition on exact
            // ends the scan.
            if (added && seen.size() > plat::kBitmapPaletteEntries) {
                exact = false;
                break;
            }
            if (added) out.palette.push_back(rgb);
            out.indices[static_cast<size_t>(y) * size.width + x] = it->second;
        }
    }
    if (exact) return out;
    out.palette.clear();
    // Red varies slowest and blue fastest, which must match the 36, 6, 1 weights used for the
    // indices below: pure red gets 5 * 36 = 180, and entry 180 is 0xFF0000.
    for (uint32_t r = 0; r < 6; ++r)
        for (uint32_t g = 0; g < 6; ++g)
            for (uint32_t b = 0; b < 6; ++b) out.palette.push_back((r * 51) << 16 | (g * 51) << 8 | b * 51);
    // Rounds a channel to the nearest of six levels 51 apart: 25 gives 252 / 255 = 0, while 26
    // gives 257 / 255 = 1.
    const auto level = [](uint32_t c) { return (c * 5 + 127) / 255; };
    for (int32_t y = 0; y < size.height; ++y) {
        const uint32_t* row = surface.Row(y);
        for (int32_t x = 0; x < size.width; ++x) {
            const uint32_t rgb = row[x];
            out.indices[static_cast<size_t>(y) * size.width + x] =
                static_cast<uint8_t>(level(rgb >> 16 & 0xFF) * 36 + level(rgb >> 8 & 0xFF) * 6 + level(rgb & 0xFF));
        }
    }
    return out;
}

// The packed 8-bit bitmap of the quantized pixels: header, 256 palette entries, rows bottom-up.
std::vector<uint8_t> MakeBitmap(const Quantized& pixels, plat::gfx::Size size) {
    const auto width = static_cast<uint32_t>(size.width);
    const auto height = static_cast<uint32_t>(size.height);
    constexpr uint32_t kColours = plat::kBitmapPaletteEntries;
    // Zero filling matters: header fields not stored below, the fourth byte of each palette entry,
    // unused entries and row padding all keep this 0.
    std::vector<uint8_t> bitmap(plat::BitmapSize(8, width, height, kColours), 0);
    uint8_t* header = bitmap.data();
    plat::StoreLittle<uint32_t>(header, plat::kBitmapHeaderSize);
    plat::StoreLittle<int32_t>(header + 4, size.width);
    // A positive height marks the rows as bottom-up, which the copy at the end follows.
    plat::StoreLittle<int32_t>(header + 8, size.height);
    plat::StoreLittle<uint16_t>(header + 12, 1);
    plat::StoreLittle<uint16_t>(header + 14, 8);
    plat::StoreLittle<uint32_t>(header + 20, static_cast<uint32_t>(plat::BitmapImageSize(8, width, height)));
    plat::StoreLittle<uint32_t>(header + 32, kColours);
    plat::StoreLittle<uint32_t>(header + 36, kColours);
    uint8_t* palette = header + plat::kBitmapHeaderSize;
    // Entries are stored blue, green, red. The cube fills 216 of them; the rest stay black, though
    // the header declares the full palette.
    for (size_t i = 0; i < pixels.palette.size(); ++i) {
        palette[4 * i] = static_cast<uint8_t>(pixels.palette[i]);
        palette[4 * i + 1] = static_cast<uint8_t>(pixels.palette[i] >> 8);
        palette[4 * i + 2] = static_cast<uint8_t>(pixels.palette[i] >> 16);
    }
    uint8_t* rows = palette + 4 * kColours;
    const size_t stride = plat::BitmapRowStride(8, width);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(rows + (height - 1 - y) * stride, pixels.indices.data() + static_cast<size_t>(y) * width, width);
    return bitmap;
}

}  // namespace

std::optional<plat::gfx::Size> PictureExtentInHimetric(const HtmlPictureHeader& header) {
    const int64_t width = int64_t{header.right} - header.left;
    const int64_t height = int64_t{header.bottom} - header.top;
    const auto x = ToHimetric(width, header.unitKind, header.xNumerator, header.xDenominator);
    const auto y = ToHimetric(height, header.unitKind, header.yNumerator, header.yDenominator);
    if (!x || !y) return std::nullopt;
    return plat::gfx::Size{*x, *y};
}

std::optional<plat::gfx::Size> PicturePixelSize(const HtmlPictureHeader& header) {
    int64_t width = int64_t{header.right} - header.left;
    int64_t height = int64_t{header.bottom} - header.top;
    // Without a converted extent, which includes a zero denominator, the raw differences stand as
    // pixels.
    if (const auto himetric = PictureExtentInHimetric(header)) {
        width = HimetricToPixels(himetric->width);
        height = HimetricToPixels(himetric->height);
    }
    if (width < 1 || height < 1 || width > plat::kMaxGifSide || height > plat::kMaxGifSide) return std::nullopt;
    return plat::gfx::Size{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

size_t CHtmlGifRenderer::RenderPictureToGif(const HtmlStoredPicture& picture, std::vector<uint8_t>& gif) {
    gif.clear();
    const auto size = PicturePixelSize(picture.header);
    if (!picture.picture || !size) return 0;
    try {
        auto surface = plat::gfx::PixelSurface::Create(*size, plat::gfx::kWhite);
        if (!surface) return 0;
        {
            cairo_t* cr = cairo_create(surface->Cairo());
            picture.picture->PaintInto(cr, plat::gfx::Rect{0, 0, size->width, size->height});
            // The status is read before the context is destroyed, since it cannot be queried
            // afterwards.
            const bool painted = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
            cairo_destroy(cr);
            if (!painted) return 0;
        }
        // Finishes pending drawing before Quantize reads the pixel rows directly.
        surface->Flush();
        const std::vector<uint8_t> bitmap = MakeBitmap(Quantize(*surface), *size);
        if (!plat::EnsureGifLibraryRegistered(plat::TheModuleTable())) return 0;
        plat::GifConversion result;
        const plat::ModuleWord status = rtlib::GFCConvertBmpToGif(bitmap.data(), 1, &result);
        if (status == plat::kGifConversionFailed || result.status == plat::kGifConversionFailed || !result.data)
            return 0;
        // The inner handler exists so that the library's buffer is released even when the copy
        // runs out of memory; the outer one cannot reach result.
        try {
            gif.assign(result.data, result.data + result.size);
        } catch (const std::bad_alloc&) {
            static_cast<void>(rtlib::GFCReleaseBmpToGif(&result));
            return 0;
        }
        static_cast<void>(rtlib::GFCReleaseBmpToGif(&result));
        return gif.size();
    } catch (const std::bad_alloc&) {
        gif.clear();
        return 0;
    }
}

}  // namespace vlk
