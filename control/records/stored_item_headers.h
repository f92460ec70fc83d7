#pragma once
// The fixed-size blocks of stored text: the 12-byte item header that starts every embedded item
// (lead byte 0x1E), its 30-byte extended form, the 12-byte header of an item's displayed result,
// the 4-byte paragraph header (lead byte 0x1F) that starts every stored paragraph, and the 8-byte
// parameter block of some item kinds. All numbers are little-endian. The Parse functions take
// bytes from files: they check the length first and leave the output untouched when it is short.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vlk {

inline constexpr uint8_t kStoredItemLead = 0x1E;
inline constexpr uint8_t kStoredParagraphLead = 0x1F;

inline constexpr size_t kStoredItemHeaderSize = 12;
inline constexpr size_t kStoredItemHeaderExSize = 30;
inline constexpr size_t kStoredResultHeaderSize = 12;
inline constexpr size_t kStoredParagraphHeaderSize = 4;
inline constexpr size_t kStoredItemParam8Size = 8;

// The flag bits an item header keeps; the others are dropped on reading and never written.
inline constexpr uint32_t kStoredItemFlagMask = 0x001FFF3F;      // bits 0-5 and 8-20
inline constexpr uint32_t kStoredItemFlag2Mask = 0x003F1F7F;     // bits 0-6, 8-12 and 16-21

struct StoredItemHeader {
    uint8_t lead = kStoredItemLead;
    uint8_t itemByte = 0;   // meaning by kind
    uint16_t length = 0;    // bytes of the item, this header included
    uint16_t width = 0;     // display width in half-width columns
    uint16_t kind = 0;      // stored item kind
    uint32_t flags = 0;     // kStoredItemFlagMask bits only
};

struct StoredItemHeaderEx {
    StoredItemHeader header;
    uint32_t flags2 = 0;  // kStoredItemFlag2Mask bits only
    uint8_t extra1 = 0;
    uint8_t extra2 = 0;
    std::array<uint16_t, 6> values{};
};

// Precedes the displayed result text of an item.
struct StoredResultHeader {
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    std::array<uint16_t, 5> values{};
};

struct StoredParagraphHeader {
    uint8_t lead = kStoredParagraphLead;
    uint16_t length = 0;  // bytes of the header and the paragraph attributes that follow it
};

struct StoredItemParam8 {
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    uint16_t value1 = 0;
    uint16_t value2 = 0;
    uint16_t flag = 0;  // stored as one byte: 1 when non-zero
};

// Each answers the block's size, or 0 when the bytes are fewer.
[[nodiscard]] size_t ParseItemHeader(std::span<const uint8_t> bytes, StoredItemHeader& header);
[[nodiscard]] size_t ParseItemHeaderEx(std::span<const uint8_t> bytes, StoredItemHeaderEx& header);
[[nodiscard]] size_t ParseResultHeader(std::span<const uint8_t> bytes, StoredResultHeader& header);
[[nodiscard]] size_t ParseItemParam8(std::span<const uint8_t> bytes, StoredItemParam8& block);
// The byte after the lead is not read (writers store 0 there).
[[nodiscard]] size_t ParseParagraphHeader(std::span<const uint8_t> bytes, StoredParagraphHeader& header);

// Each writes the block and answers its size.
size_t FormatItemHeader(const StoredItemHeader& header, std::span<uint8_t, kStoredItemHeaderSize> bytes);
size_t FormatItemHeaderEx(const StoredItemHeaderEx& header, std::span<uint8_t, kStoredItemHeaderExSize> bytes);
size_t FormatResultHeader(const StoredResultHeader& header, std::span<uint8_t, kStoredResultHeaderSize> bytes);
size_t FormatParagraphHeader(const StoredParagraphHeader& header, std::span<uint8_t, kStoredParagraphHeaderSize> bytes);
size_t FormatItemParam8(const StoredItemParam8& block, std::span<uint8_t, kStoredItemParam8Size> bytes);

}  // namespace vlk
