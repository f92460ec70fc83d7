// Stored images of the style records and of the grouping-file entry against their working
// records: where each field lies, which stored bytes stay zero, and what survives a round trip.

#include "control/records/packed_style_records.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "control/records/packed_grouping_entry.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

template <size_t Size>
std::array<uint8_t, Size> CountingBytes(uint8_t start) {
    std::array<uint8_t, Size> bytes{};
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

// Stored images of every byte set give the same working records as images with their zero
// ranges cleared, and write back as those.
TEST(PackedStyleRecords, ZeroRangesAreIgnoredOnReadAndWrittenZero) {
    const auto full = CountingBytes<kPageStyleStored912>(1);
    std::array<uint8_t, kPageStyleWorkingSize> working{};
    ReadPageStyle912(full, working);
    std::array<uint8_t, kPageStyleStored912> written{};
    ASSERT_EQ(WritePageStyle912(working, written), kPageStyleStored912);
    std::array<uint8_t, kPageStyleWorkingSize> again{};
    ReadPageStyle912(written, again);
    EXPECT_EQ(again, working);
    for (const auto [from, to] : {std::pair{1, 6}, {41, 42}, {54, 56}, {102, 204}, {640, 656}, {872, 912}}) {
        for (int i = from; i < to; ++i) EXPECT_EQ(written[i], 0) << "page byte " << i;
    }

    const auto text = CountingBytes<kTextStyleStoredSize>(3);
    std::array<uint8_t, kTextStyleWorkingSize> textWorking{};
    ReadTextStyle128(text, textWorking);
    std::array<uint8_t, kTextStyleStoredSize> textWritten{};
    ASSERT_EQ(WriteTextStyle128(textWorking, textWritten), kTextStyleStoredSize);
    for (const auto [from, to] : {std::pair{1, 6}, {49, 50}, {54, 56}, {65, 72}, {90, 128}}) {
        for (int i = from; i < to; ++i) EXPECT_EQ(textWritten[i], 0) << "text byte " << i;
    }
}

TEST(PackedStyleRecords, PageStyleFieldsAndFlagBits) {
    std::array<uint8_t, kPageStyleWorkingSize> working{};
    working[0] = 2;  // used flag: any non-zero is 1
    working[3] = 1;
    working[4] = 'P';    // name
    working[38] = 0x0A;  // PageBlockA: 4-bit value, 0/1, 2-bit value
    working[39] = 1;
    working[40] = 2;
    plat::StoreLittle<uint16_t>(working.data() + 42, 0x1234);
    working[54 + 16] = 1;  // PageBlockB unit 4: 0/1 and 2-bit value, then u16
    working[54 + 17] = 3;
    working[54 + 47] = 1;  // the last of its four flags
    working[102 + 2] = 2;  // header part 0: two 2-bit values
    working[102 + 3] = 1;
    working[102 + 4] = 'h';
    working[554] = 0x55;  // first area-font entry

    std::array<uint8_t, kPageStyleStored912> stored{};
    WritePageStyle912(working, stored);
    EXPECT_EQ(stored[0], 0x09);
    EXPECT_EQ(stored[6], 'P');
    EXPECT_EQ(stored[40], 0x0A | 1 << 4 | 2 << 5);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(stored.data() + 42), 0x1234);
    EXPECT_EQ(stored[56 + 16], 1 | 3 << 1);
    EXPECT_EQ(stored[56 + 44], 0x08);
    EXPECT_EQ(stored[204 + 2], 2 | 1 << 2);
    EXPECT_EQ(stored[204 + 4], 'h');
    EXPECT_EQ(stored[656], 0x55);

    std::array<uint8_t, kPageStyleWorkingSize> read{};
    ReadPageStyle912(stored, read);
    working[0] = 1;
    EXPECT_EQ(read, working);

    // The shorter image has no area fonts: they are left as they were.
    std::array<uint8_t, kPageStyleStored640> shorter{};
    WritePageStyle640(working, shorter);
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), stored.begin()));
    std::array<uint8_t, kPageStyleWorkingSize> kept{};
    kept[554] = 0x77;
    ReadPageStyle640(shorter, kept);
    EXPECT_EQ(kept[554], 0x77);
    EXPECT_EQ(kept[38], 0x0A);
}

TEST(PackedStyleRecords, TextStyleFieldsAndFlagBits) {
    std::array<uint8_t, kTextStyleWorkingSize> working{};
    working[0] = 1;
    working[2] = 1;
    working[4] = 'T';
    working[38] = 7;  // two u16
    plat::StoreLittle<uint16_t>(working.data() + 40, 500);
    working[42] = 0xFE;  // four bytes
    working[46] = 1;     // comment line, chained line, alignment (2 bits)
    working[48] = 3;
    working[50] = 1;  // grid on, size code 3, characters, size
    working[51] = 3;
    working[52] = 40;
    plat::StoreLittle<uint16_t>(working.data() + 54, 420);
    working[63] = 9;
    working[65] = 1;  // the four 0/1 values of byte 64
    working[68] = 4;  // font identifiers
    working[84] = 2;  // rank
    working[85] = 1;

    std::array<uint8_t, kTextStyleStoredSize> stored{};
    WriteTextStyle128(working, stored);
    EXPECT_EQ(stored[0], 0x05);
    EXPECT_EQ(stored[6], 'T');
    EXPECT_EQ(stored[40], 7);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(stored.data() + 42), 500);
    EXPECT_EQ(stored[44], 0xFE);
    EXPECT_EQ(stored[48], 1 | 3 << 2);
    EXPECT_EQ(stored[50], 1 | 3 << 1);
    EXPECT_EQ(stored[51], 40);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(stored.data() + 52), 420);
    EXPECT_EQ(stored[63], 9);
    EXPECT_EQ(stored[64], 0x02);
    EXPECT_EQ(stored[72], 4);
    EXPECT_EQ(stored[88], 2);
    EXPECT_EQ(stored[89], 1);

    std::array<uint8_t, kTextStyleWorkingSize> read{};
    ReadTextStyle128(stored, read);
    EXPECT_EQ(read, working);
}

TEST(PackedGroupingEntry, FieldsRoundTripAtTheirOffsets) {
    GroupingEntry entry;
    entry.type = GroupingEntry::kHeaderType;
    entry.reference = GroupingEntry::kNoReference;
    entry.path[0] = 'a';
    entry.kept[15] = 0x42;
    entry.counts = {3, 0, 0, 0, 9};
    entry.flag = 1;
    std::array<uint8_t, kGroupingEntrySize> stored{};
    ASSERT_EQ(WriteGroupingEntry(entry, stored), kGroupingEntrySize);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(stored.data()), 2);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(stored.data() + 2), 0xFFFF);
    EXPECT_EQ(stored[4], 'a');
    EXPECT_EQ(stored[275], 0x42);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(stored.data() + 276), 3);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(stored.data() + 284), 9);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(stored.data() + 286), 1);

    const GroupingEntry read = ReadGroupingEntry(stored);
    EXPECT_EQ(read.type, entry.type);
    EXPECT_EQ(read.reference, entry.reference);
    EXPECT_EQ(read.path, entry.path);
    EXPECT_EQ(read.kept, entry.kept);
    EXPECT_EQ(read.counts, entry.counts);
    EXPECT_EQ(read.flag, entry.flag);
}

}  // namespace
}  // namespace vlk
