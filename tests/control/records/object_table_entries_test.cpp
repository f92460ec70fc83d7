/*
 * Pins the byte layout of three stored records by comparing written and read results with literal
 * values. The frame and object entries go from record to bytes and back, while the description
 * starts from bytes because its test concerns what reading clears. Each test then changes stored
 * bytes and reads again, showing which bits are ignored or which word makes a record invalid.
 */
#include "control/records/object_table_entries.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace vlk {
namespace {

TEST(ObjectTableEntries, FrameEntryKeepsOnlyItsStoredFlagBitsAndDropsTheDirection) {
    FrameTableEntry entry;
    entry.sortKey = 0x1234;
    // All 32 flag bits are set so the expected bytes show which survive: 0x1F and 0x01 at bytes 24
    // and 25, that is bits 0 to 4 and bit 8, or 0x11F.
    entry.item = {.entryNumber = 7, .storedKind = stored_frame_kind::kLayoutBox, .index = 3, .placement = 2,
                  .vertical = 1, .acrossExtent = 0x0102, .alongExtent = 0x0304, .margins = {5, 6}, .type = 47,
                  .fixedWord = 2, .fixedByte = 32, .boxByte = 64, .flags = 0xFFFFFFFF};
    std::array<uint8_t, kStoredFrameEntrySize> stored{};
    WriteStoredFrameEntry(entry, stored);
    const std::array<uint8_t, kStoredFrameEntrySize> expected = {0x34, 0x12, 7, 0, 3, 0, 3, 0, 2, 0, 0x02, 0x01, 0x04,
                                                                 0x03, 5, 6, 47, 0, 2, 0, 32, 0, 64, 0, 0x1F, 0x01};
    EXPECT_EQ(stored, expected);

    const FrameTableEntry back = ReadStoredFrameEntry(stored);
    EXPECT_EQ(back.sortKey, 0x1234);
    EXPECT_EQ(back.item.flags, 0x11Fu);
    // It went in as 1, but no stored byte carries it.
    EXPECT_EQ(back.item.vertical, 0);
    EXPECT_EQ(back.item.acrossExtent, 0x0102);
    EXPECT_EQ(back.item.boxByte, 64);

    // Bytes the stored form keeps zero are ignored on reading.
    stored[9] = 0xAA;
    stored[17] = 0xAA;
    stored[21] = 0xAA;
    // Bits 5 to 7 here and 9 to 15 in the next byte lie outside 0x11F.
    stored[24] |= 0xE0;
    stored[25] |= 0xFE;
    const FrameTableEntry noisy = ReadStoredFrameEntry(stored);
    EXPECT_EQ(noisy.item.flags, 0x11Fu);
    EXPECT_EQ(noisy.item.vertical, 0);
    EXPECT_EQ(noisy.item.type, 47);
}

TEST(ObjectTableEntries, ObjectEntryFlagsSitInTheirBitsAndTheValidWordIsTheSecond) {
    ObjectTableEntry entry{.words = {1, 2, 3, 4, 5, 6}, .firstFlag = 1, .secondFlag = 0, .thirdFlag = 1};
    std::array<uint8_t, kStoredObjectEntrySize> stored{};
    WriteStoredObjectEntry(entry, stored);
    // Six little-endian words fill bytes 0 to 11; the two set flags follow as 0x01 in byte 12 and
    // 0x10 in byte 13.
    const std::array<uint8_t, kStoredObjectEntrySize> expected = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 1, 0x10, 0, 0};
    EXPECT_EQ(stored, expected);
    const ObjectTableEntry back = ReadStoredObjectEntry(stored);
    EXPECT_EQ(back.words, entry.words);
    EXPECT_EQ(back.firstFlag, 1);
    EXPECT_EQ(back.secondFlag, 0);
    EXPECT_EQ(back.thirdFlag, 1);
    EXPECT_TRUE(back.IsValid());
    stored[2] = stored[3] = 0xFF;
    EXPECT_FALSE(ReadStoredObjectEntry(stored).IsValid());
}

TEST(ObjectTableEntries, DescriptionClearsItsGapAndIsInvalidByItsClosingWord) {
    std::array<uint8_t, kObjectDescriptionSize> stored{};
    // The cast wraps at 256, so bytes 468 and 469 start as 0xD4 and 0xD5, a valid closing word.
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint8_t>(i);
    const ObjectDescription description = ReadStoredObjectDescription(stored);
    EXPECT_EQ(description.bytes[57], 57);
    EXPECT_EQ(description.bytes[58], 0);
    EXPECT_EQ(description.bytes[59], 0);
    EXPECT_TRUE(description.IsValid());
    std::array<uint8_t, kObjectDescriptionSize> written{};
    WriteStoredObjectDescription(description, written);
    // Reading cleared the gap, so the source needs the same zeros before the whole arrays can
    // match.
    stored[58] = stored[59] = 0;
    EXPECT_EQ(written, stored);

    stored[468] = stored[469] = 0xFF;
    EXPECT_FALSE(ReadStoredObjectDescription(stored).IsValid());
}

}  // namespace
}  // namespace vlk
