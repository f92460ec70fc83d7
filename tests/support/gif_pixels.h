/*
 * Hands the bytes to giflib through a read callback, lets it decode the whole file, then turns the
 * first image's colour indices into pixels. The pixels are copied out before the file is closed,
 * as giflib frees its images then. The result is empty when giflib fails, finds no image or has no
 * colour map to use.
 */
#pragma once
// The first image of GIF data as 0x00RRGGBB pixels (rows top-down), through giflib, for tests
// that check what a GIF writer produced.

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace test_support {

struct GifPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> rgb;
};

inline std::optional<GifPixels> DecodeGif(std::span<const uint8_t> bytes) {
    struct Source {
        std::span<const uint8_t> bytes;
        size_t at = 0;
    } source{bytes};
    const auto read = [](GifFileType* file, GifByteType* out, int length) -> int {
        auto* from = static_cast<Source*>(file->UserData);
        // Near the end a read gives fewer bytes than asked, and 0 once none are left, so giflib
        // sees truncated data as a read error.
        const size_t n = std::min<size_t>(static_cast<size_t>(length), from->bytes.size() - from->at);
        std::memcpy(out, from->bytes.data() + from->at, n);
        from->at += n;
        return static_cast<int>(n);
    };
    int error = 0;
    GifFileType* file = DGifOpen(&source, read, &error);
    if (!file) return std::nullopt;
    std::optional<GifPixels> out;
    if (DGifSlurp(file) == GIF_OK && file->ImageCount > 0) {
        const SavedImage& image = file->SavedImages[0];
        // An image's own colour map goes before the file's shared one.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
        GifPixels pixels{image.ImageDesc.Width, image.ImageDesc.Height, {}};
        for (int32_t i = 0; map && i < pixels.width * pixels.height; ++i) {
            const GifColorType c = map->Colors[image.RasterBits[i]];
            pixels.rgb.push_back(uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue);
        }
        if (map) out = std::move(pixels);
    }
    DGifCloseFile(file, &error);
    return out;
}

}  // namespace test_support
