/*
 * Moves the fixed-size blocks of stored text between structs and little-endian bytes, one field at
 * a time at explicit offsets, so struct padding and host byte order never reach the data. The
 * Parse functions check the length before any load, since the helpers below take bare pointers;
 * the Format functions need no check because their span type fixes the size. Plain and extended
 * item headers share LoadItemHeader and StoreItemHeader for their first 12 bytes, so a layout
 * change there affects both.
 */
#include "control/records/stored_item_headers.h"

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

using plat::LoadLittle;
using plat::StoreLittle;

// The 12 bytes of an item header at bytes, which must hold them.
StoredItemHeader LoadItemHeader(const uint8_t* bytes) {
    StoredItemHeader header;
    header.lead = bytes[0];
    header.itemByte = bytes[1];
    header.length = LoadLittle<uint16_t>(bytes + 2);
    header.width = LoadLittle<uint16_t>(bytes + 4);
    header.kind = LoadLittle<uint16_t>(bytes + 6);
    // Unknown flag bits are lost here: 0xFFFFFFFF becomes 0x001FFF3F, so a header read and written
    // back can differ from its source bytes.
    header.flags = LoadLittle<uint32_t>(bytes + 8) & kStoredItemFlagMask;
    return header;
}

void StoreItemHeader(const StoredItemHeader& header, uint8_t* bytes) {
    bytes[0] = header.lead;
    bytes[1] = header.itemByte;
    StoreLittle<uint16_t>(bytes + 2, header.length);
    StoreLittle<uint16_t>(bytes + 4, header.width);
    StoreLittle<uint16_t>(bytes + 6, header.kind);
    // Masked again because flags is a plain field that a caller may have set to anything.
    StoreLittle<uint32_t>(bytes + 8, header.flags & kStoredItemFlagMask);
}

// The array's type sets how many bytes are read, 2 × Count, so the caller must have checked that
// many.
template <size_t Count>
void LoadWords(const uint8_t* bytes, std::array<uint16_t, Count>& words) {
    plat::LoadInts<plat::ByteOrder::kLittle, uint16_t>(bytes, words);
}

template <size_t Count>
void StoreWords(uint8_t* bytes, const std::array<uint16_t, Count>& words) {
    plat::StoreInts<plat::ByteOrder::kLittle, uint16_t>(bytes, words);
}

}  // namespace

size_t ParseItemHeader(std::span<const uint8_t> bytes, StoredItemHeader& header) {
    // Only the header's own 12 bytes are checked; lead and length are handed on as read, and a
    // caller that relies on them has to compare them itself.
    if (bytes.size() < kStoredItemHeaderSize) return 0;
    header = LoadItemHeader(bytes.data());
    return kStoredItemHeaderSize;
}

size_t ParseItemHeaderEx(std::span<const uint8_t> bytes, StoredItemHeaderEx& header) {
    if (bytes.size() < kStoredItemHeaderExSize) return 0;
    header.header = LoadItemHeader(bytes.data());
    header.flags2 = LoadLittle<uint32_t>(bytes.data() + 12) & kStoredItemFlag2Mask;
    header.extra1 = bytes[16];
    header.extra2 = bytes[17];
    // Six words from byte 18 end exactly at byte 30, the size checked above.
    LoadWords(bytes.data() + 18, header.values);
    return kStoredItemHeaderExSize;
}

size_t ParseResultHeader(std::span<const uint8_t> bytes, StoredResultHeader& header) {
    if (bytes.size() < kStoredResultHeaderSize) return 0;
    header.byte1 = bytes[0];
    header.byte2 = bytes[1];
    LoadWords(bytes.data() + 2, header.values);
    return kStoredResultHeaderSize;
}

size_t ParseItemParam8(std::span<const uint8_t> bytes, StoredItemParam8& block) {
    if (bytes.size() < kStoredItemParam8Size) return 0;
    block.byte1 = bytes[0];
    block.byte2 = bytes[1];
    block.value1 = LoadLittle<uint16_t>(bytes.data() + 2);
    block.value2 = LoadLittle<uint16_t>(bytes.data() + 4);
    // Any non-zero byte reads as 1; byte 7 is not read.
    block.flag = bytes[6] != 0 ? 1 : 0;
    return kStoredItemParam8Size;
}

size_t ParseParagraphHeader(std::span<const uint8_t> bytes, StoredParagraphHeader& header) {
    if (bytes.size() < kStoredParagraphHeaderSize) return 0;
    header.lead = bytes[0];
    header.length = LoadLittle<uint16_t>(bytes.data() + 2);
    return kStoredParagraphHeaderSize;
}

size_t FormatItemHeader(const StoredItemHeader& header, std::span<uint8_t, kStoredItemHeaderSize> bytes) {
    StoreItemHeader(header, bytes.data());
    return kStoredItemHeaderSize;
}

size_t FormatItemHeaderEx(const StoredItemHeaderEx& header, std::span<uint8_t, kStoredItemHeaderExSize> bytes) {
    StoreItemHeader(header.header, bytes.data());
    StoreLittle<uint32_t>(bytes.data() + 12, header.flags2 & kStoredItemFlag2Mask);
    bytes[16] = header.extra1;
    bytes[17] = header.extra2;
    StoreWords(bytes.data() + 18, header.values);
    return kStoredItemHeaderExSize;
}

size_t FormatResultHeader(const StoredResultHeader& header, std::span<uint8_t, kStoredResultHeaderSize> bytes) {
    bytes[0] = header.byte1;
    bytes[1] = header.byte2;
    StoreWords(bytes.data() + 2, header.values);
    return kStoredResultHeaderSize;
}

size_t FormatParagraphHeader(const StoredParagraphHeader& header, std::span<uint8_t, kStoredParagraphHeaderSize> bytes) {
    bytes[0] = header.lead;
    // Written so that the output does not depend on what the caller's buffer held before.
    bytes[1] = 0;
    StoreLittle<uint16_t>(bytes.data() + 2, header.length);
    return kStoredParagraphHeaderSize;
}

size_t FormatItemParam8(const StoredItemParam8& block, std::span<uint8_t, kStoredItemParam8Size> bytes) {
    bytes[0] = block.byte1;
    bytes[1] = block.byte2;
    StoreLittle<uint16_t>(bytes.data() + 2, block.value1);
    StoreLittle<uint16_t>(bytes.data() + 4, block.value2);
    // Compared with 0 rather than cut to a byte: a flag of 0x0100 is stored as 1, where a cast
    // would give 0.
    bytes[6] = block.flag != 0 ? 1 : 0;
    bytes[7] = 0;
    return kStoredItemParam8Size;
}

}  // namespace vlk
