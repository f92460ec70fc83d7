#pragma once
// The native data of a static picture object made from data (ole_data_objects.h): the stream
// "CONTENTS" holding a metafile picture as its picture's bits (a picture block,
// platform/gfx/picture_block.h).
//
// "CONTENTS", little-endian: a 40-byte head (u32 mark "KTSP", u16 version 1, u16 mapping mode,
// i32 x extent, i32 y extent in hundredths of a millimetre, zeros to byte 22; then u16 1, u16 9,
// u16 0x0300, u32 n at byte 28: the 16-bit words after the head, zeros to byte 40), then 2n
// bytes: the bits, and a zero byte after them when their count is odd.

#include <cstdint>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/storage/storage.h"

namespace plat::objects {

inline constexpr uint32_t kStaticPictureMark = 0x5053544B;  // "KTSP"
inline constexpr uint16_t kStaticPictureVersion = 1;
inline constexpr uint32_t kStaticPictureHeadSize = 40;
// The largest bits kept (a picture block of the largest image is far smaller).
inline constexpr uint32_t kMaxStaticPictureBits = 64 * 1024 * 1024;

struct StaticPicture {
    int32_t mappingMode = 8;
    gfx::Size extent;           // 1 to kMaxExtent each way
    std::vector<uint8_t> bits;  // a picture block

    bool operator==(const StaticPicture&) const = default;
};

// Replaces "CONTENTS" in storage. E_INVALIDARG for an extent outside 1 to kMaxExtent, no bits or
// more than kMaxStaticPictureBits; else the storage's failure.
[[nodiscard]] HRESULT WriteStaticPicture(IStorage* storage, const StaticPicture& picture);
// Reads "CONTENTS": S_FALSE (nothing read) when it is not a static picture (another mark or
// fewer than 4 bytes); STG_E_FILENOTFOUND without it; STG_E_DOCFILECORRUPT for another version,
// an extent outside 1 to kMaxExtent, bits beyond the stream or above kMaxStaticPictureBits, or
// bits that are not a picture block.
[[nodiscard]] HRESULT ReadStaticPicture(IStorage* storage, StaticPicture* picture);

}  // namespace plat::objects
