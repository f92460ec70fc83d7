// Building lines: where lines start for Japanese and mixed text at a given line length, how
// break codes and the end of the text end a line, tabs near the limit, the item buffer limit,
// and damaged text that must neither be read outside the store nor stop a line advancing.

#include <gtest/gtest.h>

#include <random>

#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk::testing {
namespace {

using item_test::FieldItem;
using item_test::Item;
using item_test::Param;
using item_test::Units;

TEST_F(LineBuildingTest, LineStartsAtAGivenLength) {
    struct Case {
        const char* name;
        std::u16string text;
        int32_t lineLength;
        std::vector<int32_t> starts;  // the end mark's start last
    };
    const std::vector<Case> cases = {
        {"empty text", u"", 1000, {0, 1}},
        {"25 kana, 10 a line", Kana(25), 1000, {0, 10, 20, 26}},
        {"exactly two lines", Kana(20), 1000, {0, 10, 21}},
        {"latin is half width", std::u16string(45, u'a'), 1000, {0, 20, 40, 46}},
        {"mixed", u"abcdあいうえおかきくけこさしすせそ", 1000, {0, 12, 20}},
        // A full-width character that starts before the limit protrudes; the end mark after it
        // does not fit and goes to a line of its own.
        {"protrusion", u"aあいうえおかきくけこ", 1000, {0, 11, 12}},
        {"paragraph breaks", u"あいう\nえおか\n\nき", 1000, {0, 4, 8, 9, 11}},
        {"line break 16", u"あい\x10うえ", 1000, {0, 3, 6}},
        {"narrower than a character", Kana(3), 50, {0, 1, 2, 3, 4}},
        {"break code at a full line", Kana(10) + u"\n" + Kana(2), 1000, {0, 11, 14}},
        {"end mark at a full line", Kana(10), 1000, {0, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text, c.lineLength);
        EXPECT_EQ(LayOut(), c.starts);
    }
}

TEST_F(LineBuildingTest, BreakCodesEndLinesAndTakeNoWidth) {
    struct Case {
        char16_t code;
        uint32_t lineFlag;
        uint32_t segmentFlags;
    };
    for (const Case c : {Case{10, 0, segment_flag::kEndsParagraph | segment_flag::kEndsAtBreak},
                         Case{11, line_flag::kEndsAtCode11, segment_flag::kEndsParagraph | segment_flag::kEndsAtBreak},
                         Case{12, line_flag::kEndsAtCode12, segment_flag::kEndsParagraph | segment_flag::kEndsAtBreak},
                         Case{13, line_flag::kEndsAtCode13, segment_flag::kEndsParagraph | segment_flag::kEndsAtBreak},
                         Case{14, 0, segment_flag::kEndsParagraph | segment_flag::kEndsAtBreak},
                         Case{16, 0, segment_flag::kEndsAtLineBreak | segment_flag::kEndsAtBreak},
                         Case{18, 0, segment_flag::kEndsParagraph | segment_flag::kEndsAtBreak}}) {
        SCOPED_TRACE(static_cast<int>(c.code));
        SetText(u"あい" + std::u16string(1, c.code) + u"う");
        EXPECT_EQ(LayOut(), (std::vector<int32_t>{0, 3, 5}));
        const CALayoutLine& first = *table.GetLine(0);
        EXPECT_EQ(first.Flags & (line_flag::kEndsAtCode11 | line_flag::kEndsAtCode12 | line_flag::kEndsAtCode13),
                  c.lineFlag);
        EXPECT_EQ(first.Segments[0].Flags & 0x7, c.segmentFlags);
        EXPECT_EQ(first.NextStart, 3);
        EXPECT_EQ(first.UsedWidth, 200);  // the break code adds nothing
        EXPECT_FALSE(first.Flags & line_flag::kLastLine);
        const CALayoutLine& last = *table.GetLine(1);
        EXPECT_TRUE(last.Flags & line_flag::kLastLine);
        EXPECT_EQ(last.Segments[0].Flags & 0x7, segment_flag::kEndsParagraph);
    }
}

TEST_F(LineBuildingTest, RebuildingALineForgetsHowItEndedBefore) {
    SetText(u"あい\nう");
    ASSERT_EQ(LayOut(), (std::vector<int32_t>{0, 3, 5}));
    // The break is removed: the line is built again and now ends at the end of the text.
    ASSERT_EQ(store.DeleteChars(2, 1), 1);
    table.ShiftLinePositions(0, 2, -1);
    EXPECT_EQ(table.BuildLine(0), 4);
    const CALineSegment& segment = table.GetLine(0)->Segments[0];
    EXPECT_EQ(segment.Flags & (segment_flag::kEndsAtBreak | segment_flag::kPlaced), 0u);
    EXPECT_TRUE(segment.Flags & segment_flag::kEndsParagraph);
    EXPECT_TRUE(table.GetLine(0)->Flags & line_flag::kLastLine);
}

TEST_F(LineBuildingTest, TabNearTheLineEnd) {
    // Tabs run to multiples of 400. A tab starting at 900 overflows with one pitch (100) left:
    // it ends the line after itself; one starting at 950 has less than a pitch left: cut before.
    SetText(Kana(9) + u"\tあ");
    EXPECT_EQ(LayOut(), (std::vector<int32_t>{0, 10, 12}));
    SetText(Kana(9) + u"a\tあ");
    EXPECT_EQ(LayOut(), (std::vector<int32_t>{0, 10, 13}));
}

TEST_F(LineBuildingTest, WordSpaceAtTheLimitIsTakenIntoTheLine) {
    SetText(std::u16string(20, u'a') + u" b");
    EXPECT_EQ(LayOut(), (std::vector<int32_t>{0, 21, 23}));
    SetText(std::u16string(19, u'a') + u"  b");  // the second space follows a space: cut
    EXPECT_EQ(LayOut(), (std::vector<int32_t>{0, 20, 23}));
}

TEST_F(LineBuildingTest, ALineNeverHoldsMoreItemsThanTheBufferAllows) {
    SetText(std::u16string(2000, u'a'), 1 << 30);
    const std::vector<int32_t> starts = LayOut();
    ASSERT_GE(starts.size(), 5u);
    for (size_t i = 1; i + 1 < starts.size(); ++i) EXPECT_LE(starts[i] - starts[i - 1], 513) << i;
    EXPECT_EQ(starts.back(), 2001);
    EXPECT_EQ(table.ItemArray->Capacity(), CALineItemArray::kMaxCapacity);
}

TEST_F(LineBuildingTest, FieldShownAsAUnitStandsAsOneItem) {
    // A field shown as a unit (first flag byte 0x1) with a parameter is one item of the line.
    const std::u16string field = FieldItem(3, 0x1) + Param(1, 0, u"xyz");
    SetText(u"あ" + field + u"い");
    const int32_t fieldEnd = 1 + static_cast<int32_t>(field.size());
    EXPECT_EQ(table.Walk(0, 0), 1);
    EXPECT_EQ(table.FirstItemPos, 1);
    EXPECT_EQ(LayOut(), (std::vector<int32_t>{0, fieldEnd + 2}));
    // あ, the field, い, the end mark.
    EXPECT_EQ(table.Fill.ItemIndex, 4);
    EXPECT_EQ(table.ItemArray->RecordOfItem(1)->Pos, 1);
    EXPECT_EQ(table.ItemArray->RecordOfItem(2)->Pos, fieldEnd);
    EXPECT_TRUE(table.GetLine(0)->Flags & line_flag::kHasItems);
}

TEST_F(LineBuildingTest, DamagedItemsNeverStopALineAdvancing) {
    // Items whose stored lengths cannot be right, items cut off by the end of the text, end marks
    // and parameter headers without their fields.
    const std::vector<std::u16string> texts = {
        Units({0x1C, 0, 0xFFFF, 0x7FFF}) + u"あい",
        Units({0x1C, 16, 3, 0}) + Kana(12),
        Kana(9) + Units({0x1C, 32, 0xFFF0, 0}),
        Units({0x1E, 5, 0, 1, 0x1F, 0x1E}) + Kana(11),
        Units({0x1C, 1, 7, 0, 1, 1, 0x1D}) + Kana(10) + Units({0x1C, 0}),
        Item(0, Units({3, 0xFFFF, 1, 0})) + Units({0x1C, 1, 7, 0, 1, 0, 0x1D}) + u"a",
        Units({0x1C, 48, 12, 0}) + Kana(3),
    };
    for (const std::u16string& text : texts) {
        SetText(text, 300);
        const std::vector<int32_t> starts = LayOut();
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.back(), static_cast<int32_t>(text.size()) + 1);
    }
}

TEST_F(LineBuildingTest, RandomUnitsAlwaysLayOut) {
    std::mt19937 random(7);
    const char16_t alphabet[] = {u'あ', u'a', u' ', 9, 10, 16, 0x1C, 0x1D, 0x1E, 0x1F, 0, 1, 2, 4, 5, 7, 12, 16, 32, 48};
    std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
    for (int32_t round = 0; round < 200; ++round) {
        std::u16string text;
        const int32_t n = static_cast<int32_t>(random() % 120);
        for (int32_t i = 0; i < n; ++i) text.push_back(alphabet[pick(random)]);
        SetText(text, 250);
        const std::vector<int32_t> starts = LayOut();
        ASSERT_FALSE(starts.empty());
        ASSERT_EQ(starts.back(), n + 1) << round;
    }
}

}  // namespace
}  // namespace vlk::testing
