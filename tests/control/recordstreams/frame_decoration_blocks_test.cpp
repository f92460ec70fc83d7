/*
 * Checks the conversion between a raw frame block and a CFrameDecoration. The tests put bytes at
 * fixed offsets in a zeroed block, load it with DecorationFromFrameBlock, inspect border and
 * background, then save with DecorationToFrameBlock and compare bytes. Two tests only save, from
 * decorations filled in by hand, to pin rounding and an adjusted byte. Both directions must agree
 * on scale factors and on how stored kinds map to plain ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "control/frames/frame_decoration.h"
#include "control/recordstreams/frame_decoration_blocks.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// Offsets of the line block's fields in a working frame block.
constexpr size_t kLine = frame_block::kLineBlock;
constexpr size_t kFirstValue = kLine;       // in tenths
// One stored unit is 50 internal units, so a stored 3 loads as 150.
constexpr size_t kFirstLength = kLine + 24; // in fiftieths
constexpr size_t kSecondLength = kLine + 28;
constexpr size_t kPattern = kLine + 5;
constexpr size_t kChanged = kLine + 12;
constexpr size_t kBefore = kLine + 13;
constexpr size_t kKind = kLine + 14;
constexpr size_t kDoubleFlag = kLine + 21;
// Counted from the start of the block, unlike the offsets above, which move with kLineBlock.
constexpr size_t kFlagByte = 338;

using Block = std::array<uint8_t, frame_image::kFrameBlockSize>;

int32_t I32At(const Block& block, size_t offset) {
    return static_cast<int32_t>(plat::LoadLittle<uint32_t>(block.data() + offset));
}
// The cast keeps the two's complement bits: -1 becomes four 0xFF bytes, which I32At turns back
// into -1.
void PutI32(Block& block, size_t offset, int32_t value) {
    plat::StoreLittle<uint32_t>(block.data() + offset, static_cast<uint32_t>(value));
}

// The second length stays zero, so any length found after a load must come from firstLength.
Block LineBlockOfKind(uint16_t kind, int32_t firstLength) {
    Block block{};
    plat::StoreLittle<uint16_t>(block.data() + kKind, kind);
    PutI32(block, kFirstLength, firstLength);
    PutI32(block, kFirstValue, 7);
    return block;
}

TEST(FrameDecorationBlocksTest, StoredLineKindsLoadAsTheirPlainForms) {
    struct Case {
        uint16_t stored;
        uint16_t kind;
        uint8_t style;
        uint8_t pattern;
        int32_t first;
        int32_t second;
        int32_t kind4;
        uint8_t doubled;
    };
    // Stored 9 with length 3 becomes kind 1 with style 2, pattern 15 and 3 * 50 = 150 in values[4]
    // alone. Stored 5 also becomes kind 1, but with byte75 set. A save can tell such pairs apart
    // only by these extra fields.
    const Case cases[] = {
        {4, 4, 0, 0, 0, 0, 150, 0},   {5, 1, 0, 0, 150, 0, 0, 1},   {9, 1, 2, 15, 0, 150, 0, 0},
        {10, 2, 2, 15, 150, 150, 0, 0}, {11, 3, 2, 15, 150, 150, 0, 0}, {2, 2, 0, 0, 150, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CFrameDecoration decoration;
        DecorationFromFrameBlock(LineBlockOfKind(c.stored, 3), decoration);
        const CFrameBorder& border = decoration.border;
        EXPECT_EQ(border.value66, c.kind);
        EXPECT_EQ(border.byte68, c.style);
        EXPECT_EQ(border.sides69, c.pattern);
        EXPECT_EQ(border.values[3], c.first);
        EXPECT_EQ(border.values[4], c.second);
        EXPECT_EQ(border.values[14], c.kind4);
        EXPECT_EQ(border.byte75, c.doubled);
        EXPECT_EQ(border.values[0], 70) << "values in tenths";
        // The flag is inverted: byte 0 in the block loads as 1, and that 1 is saved as 0.
        EXPECT_EQ(border.fineUnit, 1) << "the changed flag";

        // Saved again, the stored form comes back.
        Block saved{};
        DecorationToFrameBlock(decoration, saved);
        EXPECT_EQ(plat::LoadLittle<uint16_t>(saved.data() + kKind), c.stored);
        EXPECT_EQ(I32At(saved, kFirstLength), 3);
        EXPECT_EQ(I32At(saved, kFirstValue), 7);
        EXPECT_EQ(saved[kChanged], 0);
    }
}

TEST(FrameDecorationBlocksTest, SavedLengthsRoundSoThatSmallValuesStay) {
    // Halves go away from zero: 75 gives 2 and -75 gives -2. Nearest rounding would turn -24 into
    // 0, but it is saved as -1, so a small negative length does not vanish.
    for (const auto& [internal, stored] : std::initializer_list<std::pair<int32_t, int32_t>>{
             {-24, -1}, {74, 1}, {75, 2}, {0, 0}, {-75, -2}}) {
        SCOPED_TRACE(internal);
        CFrameDecoration decoration;
        decoration.border.values[4] = internal;
        Block saved{};
        DecorationToFrameBlock(decoration, saved);
        EXPECT_EQ(I32At(saved, kSecondLength), stored);
    }
}

TEST(FrameDecorationBlocksTest, ShiftedKindsLowerTheByteBeforeTheKind) {
    // Kind 12 lowers 1 to 0 and 3 to 2. Kind 22 lowers 1 but keeps 2, and kind 7 changes nothing.
    for (const auto& [kind, before, stored] : std::initializer_list<std::tuple<int, int, int>>{
             {12, 1, 0}, {12, 3, 2}, {22, 1, 0}, {22, 2, 2}, {7, 1, 1}}) {
        CFrameDecoration decoration;
        decoration.border.value66 = static_cast<uint16_t>(kind);
        decoration.border.byte71 = static_cast<uint8_t>(before);
        Block saved{};
        DecorationToFrameBlock(decoration, saved);
        EXPECT_EQ(saved[kBefore], stored) << kind << " " << before;
    }
}

TEST(FrameDecorationBlocksTest, PatternStyleFlagsAndBackgroundTravelBothWays) {
    Block block{};
    block[kPattern] = 6;
    block[kFlagByte] = 1;
    plat::StoreLittle<uint16_t>(block.data(), 3);                          // the fill-kind word
    PutI32(block, frame_block::kFillBlock, 3);                             // the fill kind
    plat::StoreLittle<uint16_t>(block.data() + frame_block::kCopied, 0x1234);
    block[frame_block::kCopied + 2 + 239] = 0x5A;
    CFrameDecoration decoration;
    DecorationFromFrameBlock(block, decoration);
    EXPECT_EQ(decoration.border.byte68, 1) << "a pattern gives a style";
    EXPECT_EQ(decoration.border.word2, 1);
    EXPECT_EQ(decoration.border.backgroundPresent, 1);
    EXPECT_EQ(decoration.border.value72, 3);
    EXPECT_EQ(decoration.background.leadingWord, 0x1234);
    EXPECT_EQ(decoration.background.data[239], 0x5A);

    Block saved{};
    DecorationToFrameBlock(decoration, saved);
    EXPECT_EQ(saved[kPattern], 6);
    EXPECT_EQ(saved[kFlagByte], 1);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(saved.data()), 3);
    EXPECT_EQ(saved[frame_block::kCopied + 2 + 239], 0x5A);

    // Without a style the pattern is not kept; without the second display flag no fill kind.
    decoration.border.byte68 = 0;
    decoration.border.backgroundPresent = 0;
    // The block still holds 6 and 3 from the first save, so the zeros below show that a save
    // overwrites these fields instead of skipping them.
    DecorationToFrameBlock(decoration, saved);
    EXPECT_EQ(saved[kPattern], 0);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(saved.data()), 0);
    EXPECT_EQ(saved[kDoubleFlag], 0);
}

}  // namespace
}  // namespace vlk
