// The stored frame record against the working records of a layout box and a merge field: the
// packed words of the line block, sign extension, the mirrors, and the stored bytes that stay
// zero.

#include "control/records/packed_frame_records.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <utility>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

using StoredFrame = std::array<uint8_t, frame_image::kStoredSize>;
constexpr size_t kStoredFrameBlockAt = 96;
constexpr size_t kStoredLineBlockAt = kStoredFrameBlockAt + 32;

StoredFrame CountingFrameImage() {
    StoredFrame bytes{};
    std::iota(bytes.begin(), bytes.end(), uint8_t{7});
    return bytes;
}

// The ranges every writer leaves zero, by the record's first part.
void ExpectFrameZeroRanges(const StoredFrame& stored, std::initializer_list<std::pair<size_t, size_t>> own) {
    const std::pair<size_t, size_t> frame[] = {{2, 4}, {11, 12}, {15, 32}, {66, 68}, {310, 314}, {316 + 10, 316 + 16}};
    for (const auto [from, to] : own) {
        for (size_t i = from; i < to; ++i) EXPECT_EQ(stored[i], 0) << "byte " << i;
    }
    for (const auto [from, to] : frame) {
        for (size_t i = from; i < to; ++i) EXPECT_EQ(stored[kStoredFrameBlockAt + i], 0) << "frame byte " << i;
    }
}

TEST(PackedFrameRecords, BothVariantsReadBackWhatTheyWrite) {
    const StoredFrame full = CountingFrameImage();
    {
        std::array<uint8_t, frame_image::kLayoutBoxSize> working{};
        ReadLayoutBoxRecord(full, working);
        StoredFrame written{};
        ASSERT_EQ(WriteLayoutBoxRecord(working, written), frame_image::kStoredSize);
        std::array<uint8_t, frame_image::kLayoutBoxSize> again{};
        ReadLayoutBoxRecord(written, again);
        EXPECT_EQ(again, working);
        EXPECT_TRUE(std::equal(full.begin(), full.begin() + 20, written.begin()));
        // PageBlockC: the zero byte of PageBlockA, its last two, the high byte of the flagged
        // word, the second byte of the four flags and six closing bytes.
        ExpectFrameZeroRanges(written, {{20, 32}, {33, 34}, {46, 48}, {32 + 33, 32 + 34}, {32 + 57, 32 + 64}});
    }
    {
        std::array<uint8_t, frame_image::kMergeFieldSize> working{};
        ReadMergeFieldRecord(full, working);
        StoredFrame written{};
        ASSERT_EQ(WriteMergeFieldRecord(working, written), frame_image::kStoredSize);
        std::array<uint8_t, frame_image::kMergeFieldSize> again{};
        ReadMergeFieldRecord(written, again);
        EXPECT_EQ(again, working);
        EXPECT_TRUE(std::equal(full.begin(), full.begin() + 16, written.begin()));
        EXPECT_TRUE(std::equal(full.begin() + 80, full.begin() + 92, written.begin() + 80));
        ExpectFrameZeroRanges(written, {{17, 18}, {30, 32}, {16 + 57, 16 + 64}, {93, 94}});
    }
}

TEST(PackedFrameRecords, LineBlockWordsSignsAndMirrors) {
    StoredFrame stored{};
    // First word: 10-bit 0x155, the 2-bit value 3 kept in place, the 4-bit value 9.
    plat::StoreLittle<uint16_t>(stored.data() + kStoredLineBlockAt, 0x155 | 3 << 10 | 9 << 12);
    // Second word: 7-bit 0x41, flag, 2-bit 2, 6-bit 0x2A.
    plat::StoreLittle<uint16_t>(stored.data() + kStoredLineBlockAt + 2, 0x41 | 1 << 7 | 2 << 8 | 0x2A << 10);
    // Third word: bit 15 is not kept.
    plat::StoreLittle<uint16_t>(stored.data() + kStoredLineBlockAt + 4, 0x3FF | 0xF << 10 | 1 << 14 | 1 << 15);
    plat::StoreLittle<uint16_t>(stored.data() + kStoredLineBlockAt + 6, 0xFFFF);
    plat::StoreLittle<uint16_t>(stored.data() + kStoredLineBlockAt + 18, 0x8000);
    plat::StoreLittle<uint16_t>(stored.data() + kStoredFrameBlockAt + 6, 0x1234);
    stored[kStoredFrameBlockAt + 12] = 1;
    stored[kStoredFrameBlockAt + 13] = 2;
    stored[kStoredFrameBlockAt + 14] = 3;
    plat::StoreLittle<uint16_t>(stored.data() + kStoredFrameBlockAt + 316, 0xFFFF);  // fill head: unsigned

    std::array<uint8_t, frame_image::kLayoutBoxSize> working{};
    working.fill(0xEE);  // the line block is cleared before reading
    ReadLayoutBoxRecord(stored, working);
    const uint8_t* block = working.data() + frame_image::kLayoutBoxFrameBlock;
    const uint8_t* line = block + frame_block::kLineBlock;
    EXPECT_EQ(plat::LoadLittle<uint32_t>(line), 0x155u);
    EXPECT_EQ(line[4], 12);
    EXPECT_EQ(line[5], 9);
    EXPECT_EQ(line[6], 0);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(line + 8), 0x41u);
    EXPECT_EQ(line[12], 1);
    EXPECT_EQ(line[13], 2);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(line + 14), 0x2A);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(line + 16), 0x3FFu);
    EXPECT_EQ(line[20], 0xF);
    EXPECT_EQ(line[21], 1);
    EXPECT_EQ(plat::LoadLittle<int32_t>(line + 24), -1);
    EXPECT_EQ(plat::LoadLittle<int32_t>(line + 40), -32768);
    EXPECT_EQ(line[83], 0);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(block + frame_block::kFillBlock), 0xFFFFu);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(block + frame_block::kMirrorV), 0x1234u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(block + frame_block::kMirrorColour2), 0x030201u);

    StoredFrame written{};
    WriteLayoutBoxRecord(working, written);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(written.data() + kStoredLineBlockAt), 0x155 | 3 << 10 | 9 << 12);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(written.data() + kStoredLineBlockAt + 4), 0x3FF | 0xF << 10 | 1 << 14);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(written.data() + kStoredLineBlockAt + 6), 0xFFFF);
}

}  // namespace
}  // namespace vlk
