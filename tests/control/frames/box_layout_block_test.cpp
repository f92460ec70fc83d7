/*
 * Checks the box layout block codec by encoding CFrameTextFormat records to bytes, reading them
 * back, and feeding the reader blocks written out by hand. A block is a two-byte tag, a four-byte
 * big-endian body length, then items with a two-byte id and a two-byte length, closed by item
 * 0xFFFF of length 0. Tests build on two records: an unset one, which gives a clean target for
 * reading, and a filled one, which shows losses. The reader returns the number of bytes it took,
 * or 0 on failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/frames/box_layout_block.h"

namespace vlk {
namespace {

// Zeroing alone would not make the record unset: the reset puts marker values in place, such as
// 0x7fffffff for a tab position, and the encoder leaves out fields that hold them.
CFrameTextFormat Unset() {
    CFrameTextFormat record{};
    ResetBoxTextLayoutStyle(record);
    return record;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed encoding is
// therefore reported and the test goes on with whatever is in out.
std::vector<uint8_t> Encode(const CFrameTextFormat& record, BoxLayoutFormat format) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(EncodeBoxLayoutBlock(record, format, out));
    return out;
}

// A record with a field set in every item.
CFrameTextFormat Filled() {
    CFrameTextFormat record = Unset();
    record.DisplayUnit0 = 7;
    record.TextFlow = 1;
    record.FrameValues[2] = 1234;
    record.AutoExpand = 0;
    record.LineCount = 9;
    // Negative here and in CharSpace, so a reader that failed to extend the sign of a stored
    // number would be noticed.
    record.Format.LineSpace = -300;
    record.Format.CharCount = 40;
    record.Format.AreaValues28[1] = 2500;
    record.Format.TabCount = 5;
    record.Format.TabPosMode = 1;
    // Each entry gets its own value, kinds 1 to 5 and positions 100 to 500, so swapped or shifted
    // entries fail the comparison. The loop bound must match TabCount above.
    for (int i = 0; i < 5; ++i) {
        record.Format.TabKinds[i] = static_cast<uint8_t>(i + 1);
        record.Format.TabPositions[i] = 100 * (i + 1);
    }
    record.Format.TabWidth = 800;
    record.Format.CharSize = 420;
    record.Format.FontIds[0] = 3;
    record.Format.FontIds[3] = 5;
    record.Format.AreaFlag240 = 1;  // a bit-group byte
    record.Format.CharSpace = -20;
    record.Format.ShadowColor = 0x112233;
    // Must stay above 100 for the round trip: the older format writes patterns up to 100 as zero,
    // and the value would not come back.
    record.Format.Pattern = 150;
    record.Format.DecoColor = 0x445566;
    record.Format.Hyphenation = 0;
    record.Format.LineJustify = 2;
    record.Format.Wordwrap = 1;
    record.Format.LineBreakFlag = 1;
    record.Format.HyphenationMargin = 700;
    record.Format.AreaFlags347[0] = 1;
    record.Format.AreaFlags347[4] = 6;
    return record;
}

// The body length is 4 because it counts the end item's id and length but not the six-byte head.
// The formats differ here only in the tag, 0x6668 against 0x6667.
TEST(BoxLayoutBlock, UnsetRecordIsOnlyTheEndItem) {
    EXPECT_EQ(Encode(Unset(), BoxLayoutFormat::kCurrent),
              (std::vector<uint8_t>{0x66, 0x68, 0, 0, 0, 4, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(Encode(Unset(), BoxLayoutFormat::kOlder),
              (std::vector<uint8_t>{0x66, 0x67, 0, 0, 0, 4, 0xFF, 0xFF, 0, 0}));
}

TEST(BoxLayoutBlock, RecordsRoundTripInBothFormats) {
    for (const BoxLayoutFormat format : {BoxLayoutFormat::kCurrent, BoxLayoutFormat::kOlder}) {
        const CFrameTextFormat written = Filled();
        const std::vector<uint8_t> block = Encode(written, format);
        // Starts unset, so the values found afterwards must have come from the block.
        CFrameTextFormat read = Unset();
        ASSERT_EQ(ReadBoxLayoutBlock(block, read), block.size());
        // Encoding the result again covers the written fields that have no check of their own
        // below: one lost in reading would change the bytes.
        EXPECT_EQ(Encode(read, format), block);
        EXPECT_EQ(read.DisplayUnit0, 7);
        EXPECT_EQ(read.FrameValues[2], 1234);
        EXPECT_EQ(read.LineCount, 9);
        EXPECT_EQ(read.Format.LineSpace, -300);
        EXPECT_EQ(read.Format.AreaValues28[1], 2500);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(read.Format.TabKinds[i], i + 1);
            EXPECT_EQ(read.Format.TabPositions[i], 100 * (i + 1));
        }
        // Only five tabs were written, so the sixth position must still hold the unset marker.
        EXPECT_EQ(read.Format.TabPositions[5], 0x7fffffff);
        EXPECT_EQ(read.Format.FontIds[3], 5);
        EXPECT_EQ(read.Format.AreaFlag240, 1);
        EXPECT_EQ(read.Format.CharSpace, -20);
        EXPECT_EQ(read.Format.Pattern, 150);
        EXPECT_EQ(read.Format.DecoColor, 0x445566u);
        EXPECT_EQ(read.Format.LineJustify, 2);
        EXPECT_EQ(read.Format.LineBreakFlag, 1);
        EXPECT_EQ(read.Format.AreaFlags347[4], 6);
    }
}

// The older format keeps the low 16 bits of this value, so 0x12345 comes back as 0x2345, while the
// current format returns it whole.
TEST(BoxLayoutBlock, WideValuesSurviveOnlyTheCurrentFormat) {
    CFrameTextFormat written = Unset();
    written.Format.AreaValues28[0] = 0x12345;
    CFrameTextFormat read = Unset();
    ASSERT_NE(ReadBoxLayoutBlock(Encode(written, BoxLayoutFormat::kCurrent), read), 0u);
    EXPECT_EQ(read.Format.AreaValues28[0], 0x12345);
    // Reads into the same record again: the stored value has to replace the 0x12345 left by the
    // first read.
    ASSERT_NE(ReadBoxLayoutBlock(Encode(written, BoxLayoutFormat::kOlder), read), 0u);
    EXPECT_EQ(read.Format.AreaValues28[0], 0x2345);
}

// The limit lies between 100 and 101 and applies to the older format alone: 100 comes back as 0
// there, while 101 survives in both.
TEST(BoxLayoutBlock, OlderFormatWritesSmallPatternsAsZero) {
    struct Case {
        BoxLayoutFormat format;
        uint16_t pattern;
        uint16_t read;
    };
    for (const Case& c : {Case{BoxLayoutFormat::kOlder, 100, 0}, Case{BoxLayoutFormat::kOlder, 101, 101},
                          Case{BoxLayoutFormat::kCurrent, 100, 100}, Case{BoxLayoutFormat::kCurrent, 101, 101}}) {
        CFrameTextFormat written = Unset();
        written.Format.Pattern = c.pattern;
        CFrameTextFormat read = Unset();
        ASSERT_NE(ReadBoxLayoutBlock(Encode(written, c.format), read), 0u);
        EXPECT_EQ(read.Format.Pattern, c.read) << c.pattern;
    }
}

TEST(BoxLayoutBlock, OldestBlocksCarryThePatternInFourBytes) {
    // Item 0x6004 with only the pattern announced (fifth group, bit 5).
    const std::vector<uint8_t> block = {0x66, 0x66, 0, 0, 0, 0x12, 0x60, 0x04, 0, 0x0A, 0, 0, 0, 0, 0, 0x20,
                                        0x00, 0x01, 0x00, 0x7B, 0xFF, 0xFF, 0,    0};
    CFrameTextFormat read = Unset();
    ASSERT_EQ(ReadBoxLayoutBlock(block, read), block.size());
    EXPECT_EQ(read.Format.Pattern, 0x7B);
}

TEST(BoxLayoutBlock, UnknownItemsAndSurplusBytesAreSkipped) {
    // 0x6100 of two bytes, then 0x6007 announcing byte 28 = 0 with two bytes to spare.
    const std::vector<uint8_t> block = {0x66, 0x68, 0, 0, 0, 0x12, 0x61, 0x00, 0, 2,    0xAA, 0xBB,
                                        0x60, 0x07, 0, 4, 0x01, 0x00, 0xCC, 0xDD, 0xFF, 0xFF, 0,    0};
    CFrameTextFormat read = Unset();
    ASSERT_EQ(ReadBoxLayoutBlock(block, read), block.size());
    EXPECT_EQ(read.AutoExpand, 0);
}

// Each block breaks the one rule named beside it. The limit case states a body of 0x0401 = 1025
// bytes.
TEST(BoxLayoutBlock, MalformedBlocksFailAndLeaveTheRecord) {
    const std::vector<std::vector<uint8_t>> blocks = {
        {},                                                      // no head
        {0x66, 0x68, 0, 0, 0},                                   // short head
        {0x66, 0x69, 0, 0, 0, 4, 0xFF, 0xFF, 0, 0},              // unknown tag
        {0x66, 0x68, 0, 0, 0, 0},                                // empty body
        {0x66, 0x68, 0, 0, 0, 8, 0xFF, 0xFF, 0, 0},              // body beyond the data
        {0x66, 0x68, 0, 0, 0x04, 0x01, 0xFF, 0xFF, 0, 0},        // body beyond the limit
        {0x66, 0x68, 0, 0, 0, 4, 0xFF, 0xFF, 0, 1},              // end item with a length
        {0x66, 0x68, 0, 0, 0, 6, 0xFF, 0xFF, 0, 0, 0, 0},        // bytes after the end item
        {0x66, 0x68, 0, 0, 0, 3, 0xFF, 0xFF, 0},                 // short item head
        {0x66, 0x68, 0, 0, 0, 6, 0x60, 0x07, 0, 2, 0x01, 0x00},  // no end item
        {0x66, 0x68, 0, 0, 0, 8, 0x60, 0x07, 0, 9, 0x01, 0x00, 0xFF, 0xFF},            // item beyond body
        {0x66, 0x68, 0, 0, 0, 10, 0x60, 0x07, 0, 2, 0x02, 0x00, 0xFF, 0xFF, 0, 0},  // value beyond item
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        // A filled record makes a partial change visible: a reader that reset or overwrote fields
        // before finding the fault would lose the 7 or the -300.
        CFrameTextFormat record = Filled();
        EXPECT_EQ(ReadBoxLayoutBlock(blocks[i], record), 0u) << i;
        EXPECT_EQ(record.DisplayUnit0, 7) << i;
        EXPECT_EQ(record.Format.LineSpace, -300) << i;
    }
}

}  // namespace
}  // namespace vlk
