/*
 * Recognises a picture format from its leading bytes and hands the whole buffer to that format's
 * reader. Each reader checks the length before it indexes, since span access is unchecked, and
 * passes the two raw sides through one shared check. A cut header therefore yields nothing.
 */
#include "platform/gfx/image_file_size.h"

#include <algorithm>
#include <array>

namespace plat::gfx {
namespace {

uint32_t Big16(std::span<const uint8_t> b, size_t at) { return (uint32_t{b[at]} << 8) | b[at + 1]; }
uint32_t Big32(std::span<const uint8_t> b, size_t at) { return (Big16(b, at) << 16) | Big16(b, at + 2); }

std::optional<Size> Sides(uint32_t width, uint32_t height) {
    // The upper limit keeps the casts from turning negative. Only PNG's 32-bit sides can reach it,
    // as the other formats store 16 bits.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return Size{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// "GIF87a" / "GIF89a", then the logical screen's width and height (little-endian).
std::optional<Size> GifSize(std::span<const uint8_t> b) {
    if (b.size() < 10) return std::nullopt;
    return Sides(b[6] | (uint32_t{b[7]} << 8), b[8] | (uint32_t{b[9]} << 8));
}

// The signature, then the IHDR chunk: length 13, "IHDR", width, height (big-endian).
std::optional<Size> PngSize(std::span<const uint8_t> b) {
    constexpr std::array<uint8_t, 4> kHeader{'I', 'H', 'D', 'R'};
    // Signature 8, length 4, type 4 and two sides of 4 make 24 bytes; the size test must come
    // first.
    if (b.size() < 24 || Big32(b, 8) != 13 || !std::equal(kHeader.begin(), kHeader.end(), b.begin() + 12)) {
        return std::nullopt;
    }
    return Sides(Big32(b, 16), Big32(b, 20));
}

// The segments after the start of image, up to the first start of frame: its height and width.
std::optional<Size> JpegSize(std::span<const uint8_t> b) {
    size_t at = 2;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Moves one byte only, so the second 0xFF can introduce the marker.
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        // End of image or start of scan before any frame header means no size can follow.
        if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size()) return std::nullopt;
        const uint32_t length = Big16(b, at);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the frame range but are not frame headers.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The length counts its own two bytes, then precision 1, height 2 and width 2, hence
            // 7.
            if (length < 7 || at + 7 > b.size()) return std::nullopt;
            return Sides(Big16(b, at + 5), Big16(b, at + 3));
        }
        // Lands on the next marker because the length includes itself; a jump past the end stops
        // the loop.
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Size> ImageFileSize(std::span<const uint8_t> bytes) {
    constexpr std::array<uint8_t, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 6 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == '8' &&
        (bytes[4] == '7' || bytes[4] == '9') && bytes[5] == 'a') {
        return GifSize(bytes);
    }
    if (bytes.size() >= kPng.size() && std::equal(kPng.begin(), kPng.end(), bytes.begin())) return PngSize(bytes);
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return JpegSize(bytes);
    return std::nullopt;
}

}  // namespace plat::gfx
