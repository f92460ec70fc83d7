#pragma once
// The 1052-byte stored frame record of the document record stream (layout boxes, record
// 0x4101; merge fields, 0x4111) against the serializer's working records of 1298 and 1312
// bytes. Both variants end in the same 956-byte frame block; they differ in what comes first.
//
// Working layout of a layout box: ten u16 (0-19), the 60-byte placement block (20-79), the
// frame block (80-1297). Of a merge field: seven u16 and two bytes (0-15), the placement block
// (16-75), the merge block (76-93: six u16, four 0/1 bytes, two bytes), the frame block
// (94-1311). The frame block (1218 working bytes, frame_block offsets below) keeps every
// packed value as a field of its own; its line block is cleared before reading, signed stored
// values are sign-extended, and two 32-bit mirrors (of the u16 at offset 4 and of the second
// colour) are filled after reading and not stored.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vlk {

namespace frame_image {
inline constexpr size_t kStoredSize = 1052;
inline constexpr size_t kLayoutBoxSize = 1298;
inline constexpr size_t kMergeFieldSize = 1312;
inline constexpr size_t kFrameBlockSize = 1218;
inline constexpr size_t kLayoutBoxFrameBlock = 80;
inline constexpr size_t kMergeFieldFrameBlock = 94;
}  // namespace frame_image

// Offsets inside the working frame block.
namespace frame_block {
inline constexpr size_t kValueV = 4;       // u16, mirrored at kMirrorV
inline constexpr size_t kColour1 = 6;      // three bytes
inline constexpr size_t kColour2 = 9;      // three bytes, mirrored at kMirrorColour2
inline constexpr size_t kLineBlock = 12;   // 84 bytes
inline constexpr size_t kCopied = 96;      // u16 and 240 bytes
inline constexpr size_t kFillBlock = 340;  // 864 bytes: eight 32-bit head fields, 104 entries of two
inline constexpr size_t kMirrorV = 1204;
inline constexpr size_t kMirrorColour2 = 1208;
}  // namespace frame_block

void ReadLayoutBoxRecord(std::span<const uint8_t, frame_image::kStoredSize> stored,
                         std::span<uint8_t, frame_image::kLayoutBoxSize> working);
void ReadMergeFieldRecord(std::span<const uint8_t, frame_image::kStoredSize> stored,
                          std::span<uint8_t, frame_image::kMergeFieldSize> working);
// The bytes written: 1052.
size_t WriteLayoutBoxRecord(std::span<const uint8_t, frame_image::kLayoutBoxSize> working,
                            std::span<uint8_t, frame_image::kStoredSize> stored);
size_t WriteMergeFieldRecord(std::span<const uint8_t, frame_image::kMergeFieldSize> working,
                             std::span<uint8_t, frame_image::kStoredSize> stored);

// Fills the two mirrors of a working frame block from the fields they mirror.
void RefreshFrameMirrors(std::span<uint8_t, frame_image::kFrameBlockSize> frameBlock);

}  // namespace vlk
