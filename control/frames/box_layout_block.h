#pragma once
// The box layout block: the text format of a layout box or merge field as it lies in the
// frame's record, a head {u16 tag, u32 body length} and tagged items, big-endian. Only the
// fields that differ from the unset state are written; a reader that meets no value for a field
// keeps the unset one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "control/styles/frame_text_format.h"

namespace vlk {

enum class BoxLayoutFormat {
    kCurrent,  // tag 0x6668, 32-bit lengths and lists written whole
    kOlder,    // tag 0x6667, those values written as 16 bits
};

inline constexpr uint16_t kBoxLayoutTagCurrent = 0x6668;
inline constexpr uint16_t kBoxLayoutTagOlder = 0x6667;
inline constexpr uint16_t kBoxLayoutTagOldest = 0x6666;  // read only
inline constexpr size_t kBoxLayoutHeadSize = 6;
inline constexpr size_t kBoxLayoutMaxBody = 1024;

// The record as one 384-byte image (the places the items name), as the undo journal keeps it.
inline constexpr size_t kBoxLayoutRecordSize = 384;
using BoxLayoutRecordImage = std::array<uint8_t, kBoxLayoutRecordSize>;
BoxLayoutRecordImage ToBoxLayoutImage(const CFrameTextFormat& record);
void FromBoxLayoutImage(const BoxLayoutRecordImage& image, CFrameTextFormat& record);

// The state a block is decoded from: the text format with every area field unset.
void ResetBoxTextLayoutStyle(CFrameTextFormat& record);

// Appends the block of record to out; false, with out unchanged, when the body would exceed
// the reader's limit.
[[nodiscard]] bool EncodeBoxLayoutBlock(const CFrameTextFormat& record, BoxLayoutFormat format,
                                        std::vector<uint8_t>& out);

// Reads the block at the start of bytes into record; answers the bytes it takes (head and
// body), 0 when the block is short, of an unknown tag, larger than the limit or malformed.
// On 0 the record is unchanged.
[[nodiscard]] size_t ReadBoxLayoutBlock(std::span<const uint8_t> bytes, CFrameTextFormat& record);

}  // namespace vlk
