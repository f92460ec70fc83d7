// The pixel size in the headers of GIF, PNG and JPEG files, and the headers that give none.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/image_file_size.h"

namespace plat::gfx {
namespace {

// Holds the signature and then both sides as little-endian 16-bit values from offset 6, so 120
// becomes 0x78, 0x00.
std::vector<uint8_t> Gif(uint16_t w, uint16_t h) {
    return {'G', 'I', 'F', '8', '9', 'a', uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0, 0, 0};
}
// Sides are big-endian 32-bit values here, written from the highest byte down. The bytes stop
// after the height, so the IHDR chunk is incomplete and the size must be readable from these 24
// bytes.
std::vector<uint8_t> Png(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
    }
    return b;
}
// Start of image, an APP0 segment of `app` bytes, fill bytes, then a baseline frame.
std::vector<uint8_t> Jpeg(uint16_t w, uint16_t h, uint16_t app = 16) {
    std::vector<uint8_t> b{0xFF, 0xD8, 0xFF, 0xE0, uint8_t(app >> 8), uint8_t(app)};
    // A segment's length counts its own two bytes, so 300 leaves 298 of payload; app must be at
    // least 2, or the size wraps.
    b.resize(b.size() + app - 2, 0);
    // The first 0xFF is fill before the marker 0xFF 0xC0. The frame stores height before width,
    // and its length of 11 covers everything from the length bytes to the end.
    b.insert(b.end(), {0xFF, 0xFF, 0xC0, 0, 11, 8, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 1, 1, 0x11, 0});
    return b;
}

TEST(ImageFileSize, ReadsTheHeadersOfEachFormat) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<Size> size;
    };
    std::vector<uint8_t> cutJpeg = Jpeg(40, 30);
    // Of the 14 frame bytes six remain, ending at the sample precision just before the height.
    cutJpeg.resize(cutJpeg.size() - 8);
    // Skipping ahead by a length of 0 would never leave the segment.
    std::vector<uint8_t> endless{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00};  // a length below 2
    const Case cases[] = {
        {"gif", Gif(120, 45), Size{120, 45}},
        {"gif87a", {'G', 'I', 'F', '8', '7', 'a', 1, 0, 2, 0}, Size{1, 2}},
        {"png", Png(640, 480), Size{640, 480}},
        {"jpeg after a segment and fill", Jpeg(1024, 768, 300), Size{1024, 768}},
        {"gif of side 0", Gif(0, 5), std::nullopt},
        {"cut gif", {'G', 'I', 'F', '8', '9', 'a', 1}, std::nullopt},
        {"png without IHDR", [] { auto b = Png(2, 2); b[12] = 'X'; return b; }(), std::nullopt},
        {"png past 31 bits", Png(0x80000000u, 1), std::nullopt},
        {"cut jpeg", cutJpeg, std::nullopt},
        {"jpeg length below 2", endless, std::nullopt},
        {"jpeg scan before a frame", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, std::nullopt},
        {"bitmap", {'B', 'M', 0, 0, 0, 0}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageFileSize(c.bytes), c.size) << c.what;
}

}  // namespace
}  // namespace plat::gfx
