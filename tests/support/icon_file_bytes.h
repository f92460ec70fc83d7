#pragma once
// Icon files for tests: one 32 x 32 icon of 24 bits a pixel in one colour, its left half made
// transparent by its mask.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/util/byte_order.h"

namespace test_support {

inline constexpr int32_t kTestIconSide = 32;

// The bytes of the icon file; colour 0xRRGGBB.
inline std::vector<uint8_t> IconFileBytes(uint32_t rgb) {
    constexpr size_t kDirectory = 6 + 16;
    constexpr size_t kHeader = 40;
    constexpr size_t kColourRow = kTestIconSide * 3;  // a multiple of four
    constexpr size_t kMaskRow = 4;
    constexpr size_t kImage = kHeader + kColourRow * kTestIconSide + kMaskRow * kTestIconSide;
    std::vector<uint8_t> file(kDirectory + kImage, 0);
    plat::StoreLittle<uint16_t>(file.data() + 2, 1);
    plat::StoreLittle<uint16_t>(file.data() + 4, 1);
    uint8_t* entry = file.data() + 6;
    entry[0] = kTestIconSide;
    entry[1] = kTestIconSide;
    plat::StoreLittle<uint16_t>(entry + 4, 1);
    plat::StoreLittle<uint16_t>(entry + 6, 24);
    plat::StoreLittle<uint32_t>(entry + 8, static_cast<uint32_t>(kImage));
    plat::StoreLittle<uint32_t>(entry + 12, static_cast<uint32_t>(kDirectory));
    uint8_t* image = file.data() + kDirectory;
    plat::StoreLittle<uint32_t>(image, kHeader);
    plat::StoreLittle<int32_t>(image + 4, kTestIconSide);
    plat::StoreLittle<int32_t>(image + 8, kTestIconSide * 2);
    plat::StoreLittle<uint16_t>(image + 12, 1);
    plat::StoreLittle<uint16_t>(image + 14, 24);
    for (size_t pixel = 0; pixel < static_cast<size_t>(kTestIconSide) * kTestIconSide; ++pixel) {
        uint8_t* bgr = image + kHeader + pixel * 3;
        bgr[0] = static_cast<uint8_t>(rgb);
        bgr[1] = static_cast<uint8_t>(rgb >> 8);
        bgr[2] = static_cast<uint8_t>(rgb >> 16);
    }
    uint8_t* mask = image + kHeader + kColourRow * kTestIconSide;
    for (int32_t row = 0; row < kTestIconSide; ++row) {
        mask[row * kMaskRow] = 0xFF;  // x 0-15 transparent
        mask[row * kMaskRow + 1] = 0xFF;
    }
    return file;
}

// Writes the icon file at path; the path in UTF-16.
inline std::u16string WriteIconFile(const std::filesystem::path& path, uint32_t rgb) {
    const std::vector<uint8_t> bytes = IconFileBytes(rgb);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

}  // namespace test_support
