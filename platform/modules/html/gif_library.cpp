/*
 * Offers bitmap-to-GIF conversion as two entries of a module table, one that converts and one that
 * releases. EncodeBitmap checks the bitmap's header, then has giflib write through a callback into
 * a growing vector. The finished bytes are copied into a malloc block whose pointer goes to the
 * caller in the result, and that result must later be passed to the release entry, which frees the
 * block.
 */
#include "platform/modules/html/gif_library.h"

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/util/byte_order.h"

namespace plat {
namespace {

struct GifWriteTarget {
    std::vector<uint8_t> bytes;
};

// giflib is C code, so an exception must not pass through it. Returning fewer bytes than asked
// reports the failed write instead.
int WriteToVector(GifFileType* file, const GifByteType* data, int length) {
    auto* target = static_cast<GifWriteTarget*>(file->UserData);
    try {
        target->bytes.insert(target->bytes.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return length;
}

// The GIF data of an 8-bit bitmap; empty when it is not one or encoding fails.
std::vector<uint8_t> EncodeBitmap(const uint8_t* bitmap) {
    if (!bitmap) return {};
    const uint32_t headerSize = LoadLittle<uint32_t>(bitmap);
    const int32_t width = static_cast<int32_t>(LoadLittle<uint32_t>(bitmap + 4));
    const int32_t height = static_cast<int32_t>(LoadLittle<uint32_t>(bitmap + 8));
    const uint16_t bits = LoadLittle<uint16_t>(bitmap + 14);
    if (headerSize != kBitmapHeaderSize || bits != 8 || width < 1 || height < 1 || width > kMaxGifSide ||
        height > kMaxGifSide)
        return {};
    const uint8_t* palette = bitmap + kBitmapHeaderSize;
    const uint8_t* pixels = palette + 4 * kBitmapPaletteEntries;
    // Rows are padded to 4 bytes: a width of 5 gives (40 + 31) / 32 × 4 = 8, so 3 bytes a row are
    // skipped when copying.
    const size_t stride = BitmapRowStride(8, static_cast<uint32_t>(width));

    GifColorType colours[kBitmapPaletteEntries];
    for (size_t i = 0; i < kBitmapPaletteEntries; ++i) {
        colours[i].Blue = palette[4 * i];
        colours[i].Green = palette[4 * i + 1];
        colours[i].Red = palette[4 * i + 2];
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(kBitmapPaletteEntries), colours);
    if (!map) return {};
    GifWriteTarget target;
    int error = 0;
    GifFileType* file = EGifOpen(&target, &WriteToVector, &error);
    bool ok = file != nullptr;
    ok = ok && EGifPutScreenDesc(file, width, height, 8, 0, map) == GIF_OK;
    ok = ok && EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) == GIF_OK;
    // Bitmap rows run bottom-up; GIF rows top-down.
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int32_t y = 0; ok && y < height; ++y) {
        // For a height of 3, GIF row 0 comes from bitmap row 2, at twice the stride.
        std::memcpy(line.data(), pixels + static_cast<size_t>(height - 1 - y) * stride, line.size());
        ok = EGifPutLine(file, line.data(), width) == GIF_OK;
    }
    // Closing writes the end of the GIF through the callback, so it can still fail and must come
    // before the bytes are taken. It also runs after an earlier error, to release the file.
    if (file && EGifCloseFile(file, &error) != GIF_OK) ok = false;
    GifFreeMapObject(map);
    return ok ? std::move(target.bytes) : std::vector<uint8_t>{};
}

ModuleWord ConvertBmpToGif(std::span<const ModuleWord> arguments) {
    auto* result = reinterpret_cast<GifConversion*>(arguments[2]);
    if (!result) return kGifConversionFailed;
    *result = {};
    // The result has already been reset, so each failure from here on leaves it with no data and
    // the failed status.
    if (arguments[1] != 1) return kGifConversionFailed;
    std::vector<uint8_t> gif;
    try {
        gif = EncodeBitmap(reinterpret_cast<const uint8_t*>(arguments[0]));
    } catch (const std::bad_alloc&) {
        return kGifConversionFailed;
    }
    if (gif.empty()) return kGifConversionFailed;
    // Allocated with malloc to match the free in ReleaseBmpToGif.
    auto* data = static_cast<uint8_t*>(std::malloc(gif.size()));
    if (!data) return kGifConversionFailed;
    std::memcpy(data, gif.data(), gif.size());
    *result = {0, data, static_cast<uint32_t>(gif.size())};
    return 0;
}

ModuleWord ReleaseBmpToGif(std::span<const ModuleWord> arguments) {
    auto* result = reinterpret_cast<GifConversion*>(arguments[0]);
    if (result) {
        // Resetting the result afterwards makes a second release harmless, since free accepts
        // null.
        std::free(result->data);
        *result = {};
    }
    return 0;
}

constexpr ModuleEntry kGifEntries[] = {
    {"GFCConvertBmpToGif", 3, &ConvertBmpToGif},
    {"GFCReleaseBmpToGif", 1, &ReleaseBmpToGif},
};

}  // namespace

bool EnsureGifLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kGifLibraryName, kGifEntries});
}

}  // namespace plat
