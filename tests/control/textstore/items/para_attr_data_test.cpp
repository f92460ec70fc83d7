/*
 * Checks how the entries of a paragraph attribute block, each a key, a count and that many values,
 * turn into the fields of a CParaAttrData. The plain tests hand entries straight to
 * ReadParaAttrEntries; the fixture at the end goes the longer way, from a store's text through an
 * attached cursor to ReadParaAttrBlock. Both readers answer 1 when they took something in and 0
 * when they did not. What no entry names is told by an unset value or a switch of 0, so Reset and
 * the readers have to agree on those.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "control/textstore/attr_block.h"
#include "control/textstore/para_attr_data.h"
#include "item_test_text.h"

namespace vlk {
namespace {

using namespace item_test;

// Key 0xFFFF with count 0 closes the entries; with none before it the block is at its shortest, 8
// + 2 = 10 units.
std::u16string ParaBlock(const std::u16string& entries) { return Item(16, entries + Units({0xFFFF, 0})); }

// Reads entries followed by the terminator.
int32_t ReadEntries(const std::u16string& entries, CParaAttrData& data) {
    const std::u16string units = entries + Units({0xFFFF, 0});
    return ReadParaAttrEntries(units.data(), static_cast<int32_t>(units.size()), data);
}

uint32_t Switch1(const CParaAttrData& data, uint32_t shift) { return CParaAttrData::GetSwitch(data.Switches1, shift); }

TEST(ParaAttrDataTest, ResetPutsEveryMarkedFieldAtItsUnsetValue) {
    CParaAttrData data;
    // The pattern is no marked field's unset value, so a field that Reset misses fails its check,
    // while one left alone on purpose still shows 0x5A5A5A5A.
    std::memset(&data, 0x5A, sizeof(data));
    data.Reset();
    EXPECT_EQ(data.StyleId, -1);
    EXPECT_EQ(data.CharSize, 0);
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(data.FontIds[slot], -1);
        EXPECT_EQ(data.BoldSwitches[slot], -1);
        EXPECT_EQ(data.ItalicSwitches[slot], -1);
    }
    EXPECT_EQ(data.SlantHAngle, 0x8000);
    EXPECT_EQ(data.SlantVAngle, 0x8000);
    EXPECT_EQ(data.OpenFacePattern, 0xFFFF);
    EXPECT_EQ(data.ParaValue34, 0x8000);
    EXPECT_EQ(data.UnderLine, 255);
    EXPECT_EQ(data.CharBorder, 255);
    EXPECT_EQ(data.Pattern, 0xFFFF);
    EXPECT_EQ(data.CharColor, 0xFFFFFFFFu);
    EXPECT_EQ(data.ShadowColor, 0xFFFFFFFFu);
    EXPECT_EQ(data.BasePosition, 255);
    EXPECT_EQ(data.LineSpacingType, 255);
    EXPECT_EQ(data.Alignment, 255);
    EXPECT_EQ(data.AreaValue320, 0);
    EXPECT_EQ(data.AreaValue324, 0x8000);
    EXPECT_EQ(data.PackingMode, 0xFFFF);
    EXPECT_EQ(data.AreaFlag351, 255);
    EXPECT_EQ(data.ContentLine, 0xFFFF);
    EXPECT_EQ(data.RankLevel, 0xFFFF);
    EXPECT_EQ(data.BaseStyleId, -1);
    EXPECT_EQ(data.AnchorBits, 0);
    EXPECT_EQ(data.Switches1, 0u);
    EXPECT_EQ(data.Switches2, 0u);
    // Fields valid only with their switch are left alone.
    EXPECT_EQ(data.LineGap, 0x5A5A5A5A);
}

TEST(ParaAttrDataTest, LineLengthKeyGivesCountOrPitch) {
    CParaAttrData data;
    // Key 2 takes three values. Leading 0, 0 gives switch 1 with the absolute bit clear, leading
    // 1, 1 gives switch 2 with the bit set, and the third value is the number itself.
    ASSERT_EQ(ReadEntries(Units({2, 3, 0, 0, 40}), data), 1);
    EXPECT_EQ(Switch1(data, CParaAttrData::kLineLengthShift), 1u);
    EXPECT_EQ(data.LineValue, 40);
    EXPECT_EQ(data.Switches1 & CParaAttrData::kSpacingAbsoluteBit, 0u);

    ASSERT_EQ(ReadEntries(Units({2, 3, 1, 1, 300}), data), 1);
    EXPECT_EQ(Switch1(data, CParaAttrData::kLineLengthShift), 2u);
    EXPECT_EQ(data.LineValue, 300);
    EXPECT_NE(data.Switches1 & CParaAttrData::kSpacingAbsoluteBit, 0u);
}

TEST(ParaAttrDataTest, KeysFillTheirFields) {
    CParaAttrData data;
    // Bold: slot 0 on (2), slot 1 off (1), slots 2-3 unset; italic: slot 3 on.
    const char16_t switches = 0x2 | (0x1 << 2) | (0x2 << 14);
    // Values of two units come low half first: key 20 holds 0x3456, 0x0012 for 0x00123456. Some
    // single units are signed: 0xFFF6 under key 24 is -10 and 0xFFFB under key 80 is -5. Key 42
    // holds a flag, the number of stops, then a kind and a position for each stop: 5 at 100 and 6
    // at 200.
    const std::u16string entries =
        Units({0, 1, 7, 1, 1, 24, 3, 5, 5, 10, 0xFFFD, 0xFFFE, switches, 4, 1, 80, 12, 1, 1, 13, 1, 3, 17, 1, 150,
               20, 2, 0x3456, 0x0012, 24, 2, 1, 0xFFF6, 33, 2, 0x8000, 12, 34, 2, 0, 6, 38, 5, 0, 1, 2, 3, 4, 42, 6,
               1, 2, 5, 100, 6, 200, 44, 1, 0, 56, 1, 9, 62, 3, 1, 0, 1, 80, 2, 3, 0xFFFB});
    ASSERT_EQ(ReadEntries(entries, data), 1);
    EXPECT_EQ(data.StyleId, 7);
    EXPECT_EQ(data.CharSize, 24);
    EXPECT_EQ(data.FontIds[0], 5);
    EXPECT_EQ(data.FontIds[1], 10);
    EXPECT_EQ(data.FontIds[2], CParaAttrData::kFontSameAsSlot2);
    EXPECT_EQ(data.FontIds[3], CParaAttrData::kFontSameAsSlot0);
    // Each slot has two bits, bold from bit 0 and italic from bit 8, and the field is their value
    // less 1: 2 becomes 1 (on), 1 becomes 0 (off) and 0 becomes -1 (unset).
    EXPECT_EQ(data.BoldSwitches[0], 1);
    EXPECT_EQ(data.BoldSwitches[1], 0);
    EXPECT_EQ(data.BoldSwitches[2], -1);
    EXPECT_EQ(data.ItalicSwitches[3], 1);
    EXPECT_EQ(data.ItalicSwitches[0], -1);
    EXPECT_EQ(data.CharHRatio, 80);
    // The switch is one more than the flag in the entry, which leaves 0 for a key that is absent:
    // the 1 under key 12 reads as 2, the 0 under key 44 as 1.
    EXPECT_EQ(Switch1(data, CParaAttrData::kReverseShift), 2u);
    EXPECT_EQ(data.UnderLine, 3);
    EXPECT_EQ(data.Pattern, 150);
    EXPECT_EQ(data.CharColor, 0x00123456u);
    EXPECT_EQ(Switch1(data, CParaAttrData::kBaseShiftUnitShift), 2u);
    EXPECT_EQ(data.BaseShift, -10);
    // Key 33 leads with 0x8000 and gets switch 2, key 34 leads with 0 and gets switch 1; in both
    // the number is the second value.
    EXPECT_EQ(Switch1(data, CParaAttrData::kLineGapShift), 2u);
    EXPECT_EQ(data.LineGap, 12);
    EXPECT_EQ(Switch1(data, CParaAttrData::kTopSpaceShift), 1u);
    EXPECT_EQ(data.ParaTopSpace, 6);
    EXPECT_EQ(Switch1(data, CParaAttrData::kIndentShift), 1u);
    EXPECT_EQ(data.Indents[3], 4);
    EXPECT_EQ(Switch1(data, CParaAttrData::kTabShift), 2u);
    ASSERT_EQ(data.TabCount, 2);
    EXPECT_EQ(data.TabKinds[1], 6);
    EXPECT_EQ(data.TabPositions[1], 200);
    EXPECT_EQ(Switch1(data, CParaAttrData::kChainedLineShift), 1u);
    EXPECT_EQ(CParaAttrData::GetSwitch(data.Switches2, CParaAttrData::kAreaFlag342Shift), 2u);
    EXPECT_EQ(data.ParenOverlapOff, 1);
    EXPECT_EQ(data.AreaFlag348, 0);
    EXPECT_EQ(data.RankLevel, 3);
    EXPECT_EQ(data.BaseStyleId, -5);
}

TEST(ParaAttrDataTest, ReadingStopsAtAKeyWithTheWrongCount) {
    CParaAttrData data;
    // Key 3 with 4 values: the size before stays, the key and everything after it are dropped.
    ASSERT_EQ(ReadEntries(Units({1, 1, 20, 3, 4, 1, 2, 3, 4, 36, 1, 2}), data), 1);
    // Key 3 needs five values, four fonts and one unit of bold and italic switches. Key 36 behind
    // it is well formed but is not reached, so Alignment keeps its unset 255.
    EXPECT_EQ(data.CharSize, 20);
    EXPECT_EQ(data.FontIds[0], -1);
    EXPECT_EQ(data.Alignment, 255);
    // Nothing read before the bad key.
    EXPECT_EQ(ReadEntries(Units({3, 4, 1, 2, 3, 4}), data), 0);
}

TEST(ParaAttrDataTest, AnchorKeysSetTheirBitsAndUnknownKeysAreSkipped) {
    CParaAttrData data;
    // Keys 7 and 200 are stepped over by their counts; 128 and 130 set bits 0 and 2, the key less
    // 128. Alignment becomes 4 only if every step before key 36 was exact.
    ASSERT_EQ(ReadEntries(Units({7, 2, 9, 9, 128, 3, u'a', u'b', u'c', 130, 1, u'x', 200, 1, 0, 36, 1, 4}), data), 1);
    EXPECT_EQ(data.AnchorBits, (1u << 0) | (1u << 2));
    EXPECT_EQ(data.Alignment, 4);
    // An unknown key on its own does not count as something read.
    EXPECT_EQ(ReadEntries(Units({7, 1, 9}), data), 0);
}

TEST(ParaAttrDataTest, DamagedEntriesAreReadSafely) {
    CParaAttrData data;
    // A count running past the block ends the reading.
    const std::u16string overrun = Units({1, 1, 12, 36, 500, 1});
    // Passed without the helper, so no terminator follows: key 36 claims 500 values and has one.
    // Key 1 was already taken in, so the answer is still 1.
    EXPECT_EQ(ReadParaAttrEntries(overrun.data(), static_cast<int32_t>(overrun.size()), data), 1);
    EXPECT_EQ(data.CharSize, 12);
    EXPECT_EQ(data.Alignment, 255);
    // A tab key whose count does not match its announced n.
    EXPECT_EQ(ReadEntries(Units({42, 4, 1, 2, 5, 100}), data), 0);
    // Two stops need 2 + 2 * 2 = 6 values and the count says 4. The switch stays 0, so the tabs
    // remain unset.
    EXPECT_EQ(Switch1(data, CParaAttrData::kTabShift), 0u);
}

TEST(ParaAttrDataTest, ATabKeyAnnouncingMoreStopsThanFitKeepsTheFirst) {
    std::u16string entries = Units({42, static_cast<char16_t>(2 + 2 * 40), 0, 40});
    for (char16_t i = 0; i < 40; ++i) entries += Units({static_cast<char16_t>(i % 4), static_cast<char16_t>(i * 10)});
    CParaAttrData data;
    // The count, 2 + 2 * 40 = 82, does match the 40 stops announced, so the key is not damaged.
    // Stops that do not fit are dropped, but the step to key 36 still covers all 82 values.
    ASSERT_EQ(ReadEntries(entries + Units({36, 1, 2}), data), 1);
    EXPECT_EQ(data.TabCount, CParaAttrData::kMaxTabs);
    EXPECT_EQ(data.TabPositions[31], 310);
    EXPECT_EQ(Switch1(data, CParaAttrData::kTabShift), 1u);
    EXPECT_EQ(data.Alignment, 2);  // the keys after it are still read
}

class ParaAttrBlockTest : public StoreTest {
protected:
    // The store belongs to the base class, so it exists before the cursor takes its address and
    // outlives the cursor.
    CAttrBlock block{&store};
    CParaAttrData data{};
};

TEST_F(ParaAttrBlockTest, ReadsTheAttachedBlock) {
    Fill(u"ab" + ParaBlock(Units({0, 1, 3, 36, 1, 1})) + u"text");
    ASSERT_EQ(block.Attach(2), 1);
    ASSERT_EQ(ReadParaAttrBlock(block, store, data), 1);
    EXPECT_EQ(data.StyleId, 3);
    EXPECT_EQ(data.Alignment, 1);
}

// The reset comes even when there is nothing to read, so a data object used again does not keep
// the 9 of an earlier read.
TEST_F(ParaAttrBlockTest, ADetachedCursorReadsNothingAndResets) {
    Fill(u"text");
    data.StyleId = 9;
    EXPECT_EQ(ReadParaAttrBlock(block, store, data), 0);
    EXPECT_EQ(data.StyleId, -1);
}

TEST_F(ParaAttrBlockTest, AnEmptyBlockReadsNothing) {
    Fill(ParaBlock(u"") + u"t");
    // The cursor attaches, since a block is there, but it holds only the terminator. An answer of
    // 0 therefore does not tell an empty block from a detached cursor.
    ASSERT_EQ(block.Attach(0), 1);
    EXPECT_EQ(ReadParaAttrBlock(block, store, data), 0);
}

}  // namespace
}  // namespace vlk
